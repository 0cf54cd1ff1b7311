/*
 * Builds the flight search's requests, sends them through the base engine and turns each reply
 * into a finished value or an error. Every operation fills a RequestDict with a path, fields and
 * two callbacks; the reply callback checks the body before it calls the success handler. Handlers
 * and the values needed later are captured by copy, since the reply can arrive after the call has
 * returned. The flight query derives two keys first: one enciphers its fields, the other travels
 * in the callback to decipher the reply. Its reply alone is read on a worker; the others are read
 * directly in the callback.
 */
#include "classes/flights/search/FlightSearchEngine.h"

#include <exception>

#include "classes/common/DES3Util.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightFactory.h"
#include "classes/flights/search/FlightReplyReader.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

std::string formatError() { return localized("trip_flights_infrastructure_01003", "返回数据格式错误"); }
std::string searchFailed() { return localized("trip_flights_controller_05010", "航班查询失败!"); }

// The main service's examination with this engine's texts: a refusal without a description
// reads as a failed search rather than as nothing to show.
ReplyTexts searchTexts(std::string refusalFallback = {}) {
    // The flight query passes a refusal fallback; the calendar and advertisement requests leave it
    // empty.
    ReplyTexts texts = ReplyTexts::standard();
    texts.noBody = RequestResult::networkMessage();
    texts.notJson = formatError();
    texts.notObject = formatError();
    texts.emptyIsNotObject = true;
    texts.refusalFallback = std::move(refusalFallback);
    return texts;
}

// A missing body and a body of length zero count as the same case, so callers need one test before
// they dereference the data.
bool noBody(const HNNetworkOperation& done) {
    const auto body = done.responseData();
    return !body || body->empty();
}

// The body of a finished request, or the network message to the error handler.
std::optional<std::string> bodyOr(const HNNetworkOperation& done, const FlightSearchEngine::TextHandler& error) {
    // The error handler has already run when this returns nullopt, so a caller must simply return;
    // calling its handler again would report one failure twice.
    if (noBody(done)) {
        if (error) error(RequestResult::networkMessage());
        return std::nullopt;
    }
    return done.responseData();
}

// The failure object of the promotion search. Type 1 goes with content taken from the reply's
// "expendField", type 0 with a text message.
nlohmann::json activityFailure(int type, const std::string& content) {
    return {{"ErrorType", type}, {"ErrorContent", content}};
}
} // namespace

// Element 0 of the pair becomes the request key and element 1 the reply key; further elements are
// ignored. The size is tested first because both are read by index.
Result<FlightSearchEngine::Keys> FlightSearchEngine::keysOf(const std::vector<std::string>& secret) {
    // A pair that cannot be shortened is a failed key-pair fetch, not a search to send.
    if (secret.size() < 2) return Failure{RequestResult::noReplyText(), {}};
    auto request = RequestKeyPair::shorten(secret[0]);
    auto reply = RequestKeyPair::shorten(secret[1]);
    if (!request || !reply) return Failure{RequestResult::noReplyText(), {}};
    // Only the reply key goes through the factory's further preparation; the request key is used
    // as shortened.
    return Keys{*request, FlightFactory::replyKeyOf(*reply)};
}

BaseEngine::Params FlightSearchEngine::flightQueryFields(const FlightFilterArg& filter, const std::string& requestKey) {
    // A field the query never set goes as an empty text; a set one (even empty) is enciphered.
    auto sealed = [&](const FlightFilterArg::Text& present, const FlightFilterArg::Text& value) {
        // Presence is decided by the first argument and the content by the second. They differ for
        // the city codes, where the raw field tells whether the query set a city and the getter
        // supplies the code to send.
        if (!present) return std::string();
        // If the cipher gives no result, the field goes out as an empty text, the same as one
        // never set.
        return DESEncrytion::encrypt(value.value_or(std::string()), 0, requestKey).value_or(std::string());
    };
    // Read once, so that the presence test and the enciphered value come from the same date.
    const auto date = filter.getTakeOffDate();
    // The four place codes and "fd" are enciphered; everything from "fdg" on goes as plain text.
    // The cabin falls back to "1" only when it is unset: a cabin set to an empty text stays empty.
    return {
        {"fctc", sealed(filter.fromCityThreeCode, filter.getFromCityThreeCode())},
        {"tctc", sealed(filter.toCityThreeCode, filter.getToCityThreeCode())},
        {"fac", sealed(filter.fromAirportThreeCode, filter.fromAirportThreeCode)},
        {"tac", sealed(filter.toAirportThreeCode, filter.toAirportThreeCode)},
        {"fd", sealed(date, date)},
        {"fdg", filter.getGoDate()},
        {"ft", std::to_string(filter.resvType)},
        {"ct", "-99"},
        {"cib", "0"},
        {"cabin", filter.cabin.value_or("1")},
        {"saleTypeDetail", "3"},
        {"bookSpeak", filter.bookSpeak.value_or(std::string())},
        {"isnew", "y"},
    };
}

void FlightSearchEngine::requestFlights_Engine(const FlightFilterArg& filter, const std::vector<std::string>& secret,
                                               std::function<void(std::shared_ptr<FlightProvider>)> success,
                                               TextHandler error) {
    // Wraps the handler so that an empty one is tolerated, and is copied into each callback below
    // in place of the raw handler.
    auto fail = [error](const std::string& text) {
        if (error) error(text);
    };
    auto keys = keysOf(secret);
    // Reported from within this call, before any request is built or sent.
    if (!keys) return fail(keys.error());
    RequestDict dict;
    dict.URL = kFlightsPath;
    dict.Params = flightQueryFields(filter, keys->request);
    dict.NoTags = true;
    dict.ErrorBlock = fail;
    // The filter is a reference that may be gone when the reply arrives, so the two numbers the
    // provider needs are copied out of it here, along with the reply key.
    dict.ResponeseBlock = [success, fail, replyKey = keys->reply, resvType = filter.resvType,
                           leg = filter.querytype](const OperationPtr& done) {
        // A reply of a hundred flights takes milliseconds to read, decipher and assemble: a
        // worker does it, and the main thread is handed the finished flights (or the text).
        foundation::Dispatch::globalAsync([done, success, fail, replyKey, resvType, leg] {
            // The view points into the operation's body instead of copying it, which is why the
            // worker captures the operation too. A missing body is passed to the reader as an
            // empty view.
            const std::string* body = done->responseBody();
            auto flights = FlightReplyReader::read(body ? std::string_view(*body) : std::string_view(), replyKey,
                                                   searchTexts(searchFailed()));
            if (!flights) {
                // The text is copied into the closure because the result it comes from is local to
                // the worker.
                foundation::Dispatch::mainAsync([fail, text = flights.error()] { fail(text); });
                return;
            }
            // An empty flight list is no failure here: the loop adds nothing and the success
            // handler receives an empty provider.
            auto provider = std::make_shared<FlightProvider>(resvType, leg);
            for (auto& flight : *flights) provider->addFlights(std::move(flight));
            // The provider is filled completely before it is handed over, and the worker does not
            // touch it afterwards. The lambda must be mutable, since moving the captured pointer
            // out changes the closure.
            foundation::Dispatch::mainAsync([success, provider = std::move(provider)]() mutable {
                if (success) success(std::move(provider));
            });
        });
    };
    requestWithParams(dict);
}

// The parameters are texts, so the numeric flag is converted: a wfFlag of 1 goes out as "1".
BaseEngine::Params FlightSearchEngine::minPriceFields(const MinPriceOfSpecSegArg& arg) {
    return Params{{"lcNum", "2"},
                  {"fctc", arg.oriCityCode},
                  {"tctc", arg.destCityCode},
                  {"fatc", arg.oriAirportCode},
                  {"tatc", arg.destAirportCode},
                  {"fd", arg.flightDate()},
                  {"fds", arg.beginDate},
                  {"fde", arg.endDate},
                  {"bookSpeak", arg.bookSpeak},
                  {"ct", "-99"},
                  {"cid", "0"},
                  {"ft", std::to_string(arg.wfFlag)}};
}

// The reply is not examined for a refusal, so a refusal sent as JSON reaches the success handler
// like any other content.
void FlightSearchEngine::requestFlightMinPriceInfo_Engine(const MinPriceOfSpecSegArg& arg, JsonHandler success,
                                                          TextHandler error) {
    RequestDict dict;
    dict.URL = kMinPricePath;
    dict.Params = minPriceFields(arg);
    dict.ErrorBlock = error;
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        const auto body = bodyOr(*done, error);
        if (!body) return;
        auto value = parseReplyBody(*body);
        // Unparsable text, null, [] and {} all become a JSON null. Other values pass through
        // unchanged, even 0 or an empty string. The test for a missing value must stay first,
        // because the rest dereferences it.
        const bool empty = !value || value->is_null() || ((value->is_array() || value->is_object()) && value->empty());
        if (success) success(empty ? nlohmann::json() : std::move(*value));
    };
    requestWithParams(dict);
}

void FlightSearchEngine::requestFlightCalendarData_Engine(const std::optional<FlightCalendarArg>& arg,
                                                          std::function<void(FlightCalendarResult)> success,
                                                          TextHandler error) {
    RequestDict dict;
    dict.URL = kCalendarPath;
    // With no argument the parameters stay unset, so the request names no route.
    if (arg)
        dict.Params = Params{{"version", StringUtil::convertEmpty(arg->version)},
                             {"oriCityCode", StringUtil::convertEmpty(arg->oriCityCode)},
                             {"destCityCode", StringUtil::convertEmpty(arg->destCityCode)}};
    dict.ErrorBlock = error;
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        // Refusals and malformed bodies are sorted out here, so the result below is built from an
        // accepted reply only.
        auto reply = examineReply(*done, searchTexts());
        if (!reply) {
            if (error) error(reply.error());
            return;
        }
        FlightCalendarResult result;
        result.markFlightCalendarResult(std::move(*reply));
        if (success) success(std::move(result));
    };
    requestWithParams(dict);
}

void FlightSearchEngine::requestAirlineData_Engine(std::function<void()> success, TextHandler error) {
    RequestDict dict;
    dict.URL = kAirlinesPath;
    dict.ErrorBlock = error;
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        // Used only as a check: the text it returns is dropped, and the parser reads the
        // operation's data itself.
        if (!bodyOr(*done, error)) return;
        try {
            // The picker signals unreadable data by throwing, which becomes an error text here
            // instead of escaping from the callback.
            AirlinesPicker::initSingletonInstance()->parseDataForAirline(done->responseData());
        } catch (const std::exception&) {
            if (error) error(localized("trip_flights_infrastructure_01001", "解析失败"));
            return;
        }
        // Kept outside the try block, so that an exception thrown by the success handler is not
        // reported as a parsing failure.
        if (success) success();
    };
    requestWithParams(dict);
}

void FlightSearchEngine::requestAdList_Engine(std::function<void(std::vector<AdItem>)> success, TextHandler error) {
    RequestDict dict;
    dict.URL = kAdPath;
    dict.ErrorBlock = error;
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        auto reply = examineReply(*done, searchTexts());
        if (!reply) {
            if (error) error(reply.error());
            return;
        }
        std::vector<AdItem> items;
        // A missing or non-array list is not an error at this point; it leaves the items empty and
        // is caught by the check below.
        if (const auto& list = field(*reply, "advertisementDtos"); list.is_array())
            for (const auto& element : list)
                if (!StringUtil::isObjectEmpty(element)) items.push_back(AdItem::fromJson(element));
        // No usable advertisement counts as a format error, so the success handler never receives
        // an empty vector.
        if (items.empty()) {
            if (error) error(formatError());
            return;
        }
        if (success) success(std::move(items));
    };
    requestWithParams(dict);
}

void FlightSearchEngine::analysisRecordMsg_Engine(const std::string& msg, std::function<void(RecordResult)> success,
                                                  TextHandler error) {
    RequestDict dict;
    dict.URL = kMatchingPath;
    dict.Params = Params{{"msg", msg}};
    dict.ErrorBlock = error;
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        const auto body = bodyOr(*done, error);
        if (!body) return;
        auto reply = parseReplyBody(*body);
        // An unreadable body goes on as a JSON null, leaving the factory's result to decide which
        // handler runs.
        auto record = FlightFactory::assembleRecordResult(reply ? *reply : nlohmann::json());
        if (!record) {
            if (error) error(record.error());
            return;
        }
        if (success) success(std::move(*record));
    };
    requestWithParams(dict);
}

nlohmann::json FlightSearchEngine::activityQuery(const ActivityFlightFilerArg& arg) {
    Params query{{"oriCityCode", StringUtil::convertEmpty(arg.oriCityCode())},
                 {"destCityCode", StringUtil::convertEmpty(arg.destCityCode())},
                 {"oriAirportCode", StringUtil::convertEmpty(arg.oriAirportCode())},
                 {"destAirportCode", StringUtil::convertEmpty(arg.destAirportCode())},
                 {"flightDateBegin", StringUtil::convertEmpty(arg.flightDateBegin)},
                 {"flightDateEnd", StringUtil::convertEmpty(arg.flightDateEnd)},
                 {"custType", StringUtil::convertEmpty(arg.custType)},
                 {"companyId", StringUtil::convertEmpty(arg.companyId)},
                 {"termId", StringUtil::convertEmpty(arg.termId)},
                 {"channelId", StringUtil::convertEmpty(arg.channelId)},
                 {"saleTypeDetail", StringUtil::convertEmpty(arg.saleTypeDetail)},
                 {"searchFlag", StringUtil::convertEmpty(arg.searchFlag)},
                 {"moneyClassId", StringUtil::convertEmpty(arg.moneyClassId)},
                 {"flightDateGo", StringUtil::convertEmpty(arg.flightDateGo)}};
    nlohmann::json out = nlohmann::json::object();
    // The base parameters are merged in before the caller serializes and enciphers the query, so
    // they travel inside the enciphered text.
    for (const auto& [k, v] : addBaseParamsWithDict(query)) out[k] = v;
    return out;
}

void FlightSearchEngine::requestActivityFlights_Engine(const ActivityFlightFilerArg& arg, const std::string& password,
                                                       JsonHandler success, JsonHandler error) {
    auto fail = [error](const nlohmann::json& value) {
        if (error) error(value);
    };
    RequestDict dict;
    dict.URL = kActivityFlightsPath;
    // The whole query is serialized and enciphered as one value under the password, while the
    // activity name goes beside it in plain text.
    dict.Params = Params{{"value", DES3Util::encrypt(activityQuery(arg).dump(), password)},
                         {"activeName", StringUtil::convertEmpty(arg.activeName)}};
    // A transport failure reaches the handler as a JSON string, not an object, so the handler must
    // check the type before it looks up "ErrorType".
    dict.ErrorBlock = [fail](const std::string& text) { fail(text); };
    dict.ResponeseBlock = [success, fail, activeName = arg.activeName](const OperationPtr& done) {
        if (noBody(*done)) return fail(activityFailure(0, RequestResult::networkMessage()));
        auto reply = parseReplyBody(*done->responseData());
        if (!reply || !reply->is_object()) return fail(activityFailure(0, formatError()));
        // Only the exact text "Y" is a success; any other value is handled as a refusal.
        if (stringValue(field(*reply, "ifSuccess")) != "Y") {
            // The page takes precedence over the description. A refusal with "expendField" "p" and
            // "description" "d" yields type 1 with content "p" and the activity name, and "d" is
            // not reported.
            if (const std::string page = stringValue(field(*reply, "expendField")); !StringUtil::isEmpty(page)) {
                auto failure = activityFailure(1, page);
                failure["ActiveName"] = activeName;
                return fail(failure);
            }
            const std::string description = stringValue(field(*reply, "description"));
            return fail(activityFailure(0, description.empty() ? RequestResult::networkMessage() : description));
        }
        // The flights are taken out of the reply, which nothing reads after.
        nlohmann::json flights = nlohmann::json::array();
        // Empty elements are dropped, and a missing list leaves the array empty, so both can end
        // in the no-flights failure below.
        if (auto list = reply->find("resultList"); list != reply->end() && list->is_array())
            for (auto& element : *list)
                if (!StringUtil::isObjectEmpty(element)) flights.push_back(std::move(element));
        if (flights.empty())
            return fail(activityFailure(
                0, localized("trip_flights_controller_05003", "您所查询的日期没有航班,请选择其他日期查询!")));
        if (success) success(flights);
    };
    requestWithClearParamsForEBusiness(dict);
}
