/*
 * Sends the flight module's blocking requests and turns the replies into flights, fares,
 * calendars, advertisements or analysed messages, with most failures raised as exceptions. The
 * flight search has its own path: it fetches a key pair, sends enciphered fields, checks the
 * status and only then lets FlightReplyReader fill the provider. The simpler queries go through
 * getResultDic, which returns plain JSON that each caller has to check. Fare calendars are also
 * kept in a file per language, written by cacheFlightCalendar and read back by
 * queryFlightCalendarOncache; the online query does not store its result itself.
 */
#include "classes/flights/search/FlightAccesser.h"

#include <exception>

#include "classes/common/GetSecretUtil.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/RemoteAccessException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightFactory.h"
#include "classes/flights/search/FlightReplyReader.h"
#include "classes/flights/search/FlightSearchEngine.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

constexpr const char* kFlightFailure = "FlightAccesser|queryFlight:";

// A function rather than a constant, so the text is looked up when a failure occurs and not once
// at program start.
std::string parseFailedName() { return localized("trip_flights_infrastructure_01001", "解析失败"); }

// One blocking request under the main service root; the body, or the transport's failure.
std::optional<std::string> send(const std::string& path, const FlightAccesser::Fields& fields, bool noTags = false) {
    HttpRequest request(Url::appendToTovane3GRootUrl(path), HttpRequest::kTimeout, "POST", fields);
    request.setNoTags(noTags);
    return request.doRequest();
}

// Gives the reader the same wording that queryFlight uses in its own checks, so a fault reads the
// same whichever of the two finds it.
ReplyTexts flightTexts() {
    ReplyTexts texts = ReplyTexts::standard();
    texts.noBody = RequestResult::networkMessage();
    texts.notJson = RequestResult::formatErrorText();
    texts.notObject = RequestResult::formatErrorText();
    texts.emptyIsNotObject = true;
    return texts;
}
} // namespace

std::shared_ptr<FlightAccesser> FlightAccesser::getInstance() {
    static SharedInstance<FlightAccesser> holder;
    return holder.get();
}

std::shared_ptr<FlightProvider> FlightAccesser::queryFlight(const FlightFilterArg& filter,
                                                            std::shared_ptr<FlightProvider> provider) {
    // A failed key-pair fetch reaches the caller as it is.
    const auto secret = GetSecretUtil::getSecretFromTovane3g();
    // Both halves come from this one secret: keys->request goes into the query fields and
    // keys->reply into the reader. Fetching again between the two steps could leave the reader
    // with a key that does not fit the reply.
    auto keys = FlightSearchEngine::keysOf(secret);
    if (!keys) throw NamedException("GetSecretUtil|querySecret:", keys.error());
    std::optional<std::string> body;
    // Only building and sending the query is covered, so the more exact errors thrown further down
    // are not relabelled by these handlers.
    try {
        // The reply is enciphered under this one pair: it is never kept under a tag.
        body = send(FlightSearchEngine::kFlightsPath, FlightSearchEngine::flightQueryFields(filter, keys->request), true);
    } catch (const RemoteAccessException& e) {
        // Keeps the transport's reason and replaces only the name, so the caller can tell which
        // query failed.
        throw RemoteAccessException(kFlightFailure, e.reason());
    } catch (const std::exception&) {
        throw RemoteAccessException(kFlightFailure, RequestResult::noReplyText());
    }
    // An empty reply is a network fault, not a day without flights; a body of no JSON says
    // what it is rather than failing without a text; a refusal is named by its status.
    if (!body || body->empty()) throw RemoteAccessException(kFlightFailure, RequestResult::networkMessage());
    const auto reply = parseReplyBody(*body);
    if (!reply || !reply->is_object()) throw RemoteAccessException(kFlightFailure, RequestResult::formatErrorText());
    // Only the exact string "Y" passes; another type or text counts as a refusal. Here the
    // exception's name is the status itself, not the usual label, so callers can tell refusals
    // apart.
    if (field(*reply, "statusCode") != json("Y"))
        throw RemoteAccessException(stringValue(field(*reply, "statusCode")), stringValue(field(*reply, "statusDescription")));
    // The reader gets the raw body, not the JSON parsed above, which served only for the status
    // check.
    auto flights = FlightReplyReader::read(*body, keys->reply, flightTexts());
    if (!flights) throw RemoteAccessException(kFlightFailure, flights.error());
    // Flights are added only after the whole reply was read, so a failure leaves the provider
    // unchanged. They are appended to what it already holds, so a provider used twice carries both
    // results.
    for (auto& flight : *flights) provider->addFlights(std::move(flight));
    return provider;
}

json FlightAccesser::queryMinPriceOfSpecSegment(const MinPriceOfSpecSegArg& arg) {
    try {
        const auto body = send(FlightSearchEngine::kMinPricePath, FlightSearchEngine::minPriceFields(arg));
        const auto reply = parseReplyBody(body.value_or(""));
        // Thrown only to reach the general handler below, which reports an unreadable body with
        // the no-reply text.
        if (!reply) throw std::runtime_error("unreadable");
        json list = json::array();
        // A failure dictionary carries no day: it reads as no fares.
        if (reply->is_array())
            for (const auto& day : *reply) list.push_back(day);
        return list;
    } catch (const RemoteAccessException& e) {
        throw RemoteAccessException("FlightAccesser|queryMinPriceOfSpecSegment:", e.reason());
    } catch (const std::exception&) {
        throw RemoteAccessException("FlightAccesser|queryLCFlight:", RequestResult::noReplyText());
    }
}

// An unreadable body comes back as null JSON rather than as an exception, while transport failures
// pass through unchanged. Callers must therefore check the shape of the result before relying on
// it.
json FlightAccesser::getResultDic(const Fields& fields, const std::string& path) {
    const auto body = send(path, fields);
    const auto reply = parseReplyBody(body.value_or(""));
    return reply ? *reply : json();
}

FlightCalendarResult FlightAccesser::queryFlightCalendarOnline(const std::optional<FlightCalendarArg>& arg) {
    Fields fields;
    // Without an argument no field is sent at all, whereas an argument with empty cities still
    // sends all three names.
    if (arg)
        fields = {{"version", StringUtil::convertEmpty(arg->version)},
                  {"oriCityCode", StringUtil::convertEmpty(arg->oriCityCode)},
                  {"destCityCode", StringUtil::convertEmpty(arg->destCityCode)}};
    json reply = getResultDic(fields, FlightSearchEngine::kCalendarPath);
    // This check must come before the subscript below: on a JSON value that is not const,
    // operator[] would insert a missing "statusCode" as null, and on an array it would throw the
    // library's own error.
    if (!reply.is_object() || !reply.contains("statusCode"))
        throw RemoteAccessException("", RequestResult::formatErrorText());
    if (reply["statusCode"] != json("Y")) throw RemoteAccessException("ERROR", stringValue(field(reply, "statusDescription")));
    FlightCalendarResult result;
    // The reply is moved into the result and must not be read after this line.
    result.markFlightCalendarResult(std::move(reply));
    return result;
}

std::filesystem::path FlightAccesser::getLocalCalendarFilePath() const {
    // The language is part of the file name, so after a change of language the calendar stored
    // under the former one is no longer found, though its file stays.
    return foundation::Sandbox::documents() / ("flightCalendarData_" + InternationalUtil::userLanguage());
}

void FlightAccesser::cacheFlightCalendar(const std::optional<FlightCalendarResult>& calendar) {
    if (!calendar) throw NamedException("", localized("trip_flights_infrastructure_01002", "不能缓存空对象数据"));
    const auto path = getLocalCalendarFilePath();
    std::optional<FlightCalendarResult> stored;
    // A file that cannot be read back or decoded counts as no file: the new calendar then replaces
    // it whole.
    if (auto value = foundation::KeyedArchiver::unarchiveObjectWithFile(path)) stored = FlightCalendarResult::decode(*value);
    if (!stored) {
        foundation::KeyedArchiver::archiveRootObject(calendar->encode(), path);
        return;
    }
    stored->version = calendar->version;
    stored->startDate = calendar->startDate;
    stored->endDate = calendar->endDate;
    // Two or more routes replace the stored map, while a single route is merged into it. With A
    // and B stored, a calendar holding only B renews B and keeps A; one holding C and D leaves
    // just C and D. An empty map changes only the version and dates set above.
    if (calendar->flightCalendarMap.size() >= 2)
        stored->flightCalendarMap = calendar->flightCalendarMap;
    else
        for (const auto& [key, dto] : calendar->flightCalendarMap) stored->flightCalendarMap[key] = dto;
    foundation::KeyedArchiver::archiveRootObject(stored->encode(), path);
}

// No file, an undecodable file and an unknown route all give nothing, so the caller cannot tell
// them apart. The argument's version is not compared: a hit may come from any stored version.
std::optional<FlightCalendarDto> FlightAccesser::queryFlightCalendarOncache(const FlightCalendarArg& arg) {
    auto value = foundation::KeyedArchiver::unarchiveObjectWithFile(getLocalCalendarFilePath());
    if (!value) return std::nullopt;
    auto stored = FlightCalendarResult::decode(*value);
    if (!stored) return std::nullopt;
    // The stored map must be keyed by this same routeKey; a change to its format would make
    // calendars already on disk unreachable.
    auto it = stored->flightCalendarMap.find(FlightCalendarResult::routeKey(arg.oriCityCode, arg.destCityCode));
    if (it == stored->flightCalendarMap.end()) return std::nullopt;
    return it->second;
}

// The download belongs to the route-network holder, below the flight search.
std::string FlightAccesser::queryAirlinesData() { return AirlinesPicker::queryAirlinesData(); }

std::vector<AdItem> FlightAccesser::queryAdList() {
    const json reply = getResultDic({}, FlightSearchEngine::kAdPath);
    std::vector<AdItem> items;
    // A refusal or an unreadable reply simply means no advertisements, but a transport failure
    // still reaches the caller as an exception.
    if (field(reply, "statusCode") != json("Y")) return items;
    if (const auto& list = field(reply, "advertisementDtos"); list.is_array())
        for (const auto& element : list)
            if (!StringUtil::isObjectEmpty(element)) items.push_back(AdItem::fromJson(element));
    return items;
}

RecordResult FlightAccesser::analysisAirlinesWithMessage(const std::string& msg) {
    const json reply = getResultDic({{"msg", msg}}, FlightSearchEngine::kMatchingPath);
    const json& result = field(reply, "result");
    // "result" has to be a string even on success, because its text becomes the error message when
    // no record can be assembled; this check also keeps the get below from throwing a type error.
    if (!result.is_string()) throw RemoteAccessException("", RequestResult::formatErrorText());
    auto record = FlightFactory::assembleRecordResult(reply);
    if (!record) throw RemoteAccessException(parseFailedName(), result.get<std::string>());
    return *record;
}

namespace {
// The analysis reply, checked: an empty one fails without a text, an "errMsg" with it.
json analysisReply(FlightAccesser& accesser, const std::string& msg) {
    // Both analysis methods get their reply here, so these failures look the same to their
    // callers, and the readers see only replies that passed the checks.
    const json reply = accesser.getResultDic({{"msg", msg}}, FlightAccesser::kAnalysisPath);
    if (StringUtil::isObjectEmpty(reply)) throw RemoteAccessException("", "");
    if (const json& err = field(reply, "errMsg"); !StringUtil::isEmpty(err))
        throw RemoteAccessException(parseFailedName(), stringValue(err));
    return reply;
}
} // namespace

RecordFlightResult FlightAccesser::analysisRecordMsgFlightInfo(const std::string& msg) {
    // From here on a failure is the reader's: its error text is passed on under an empty name,
    // unlike the "errMsg" case, which carries the parse-failed name.
    auto record = readAnalysisFlight(analysisReply(*this, msg));
    if (!record) throw RemoteAccessException("", record.error());
    return *record;
}

RecordResult FlightAccesser::analysisRecordMsgForOrder(const std::string& msg) {
    // Sends the same request as analysisRecordMsgFlightInfo and differs only in the reader, so
    // using both for one message asks the server twice.
    auto record = readAnalysisOrder(analysisReply(*this, msg));
    if (!record) throw RemoteAccessException("", record.error());
    return *record;
}
