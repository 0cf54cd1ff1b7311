/*
 * Builds the flight-status requests and turns their replies into records, JSON values or images.
 * Each method fills a RequestDict with an address, handlers and any fields, then hands it to the
 * base class to send. Status, batch and advertisement replies pass through examined, which either
 * reports a text or runs the method's own reader. City and picture replies check the body
 * themselves, because they follow other rules. Handlers are captured by value, since the reply
 * arrives after the method has returned.
 */
#include "classes/flights/status/FlightDynamicEngine.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/flights/status/FlightDynamicDataCenter.h"

namespace {
using nlohmann::json;

// A missing body and a refusal without a text give the network message; a body that is not JSON,
// or is JSON but no object, gives the format message.
ReplyTexts statusTexts() {
    ReplyTexts t;
    t.noBody = FlightDynamicEngine::networkText();
    t.notJson = FlightDynamicEngine::formatText();
    t.notObject = FlightDynamicEngine::formatText();
    // A refusal without its own text still says something: an empty text means "nothing to
    // report" to the screens.
    t.refusalFallback = FlightDynamicEngine::networkText();
    return t;
}

// With most at 5 and eight elements, the first five are read; the default is too large to be
// reached, so the whole list is read. A value that is no array gives an empty result, the same as
// an empty array, so a caller that must tell them apart has to check the type itself.
FlightDynamicEngine::Records readRecords(const json& list, std::size_t most = SIZE_MAX) {
    FlightDynamicEngine::Records records;
    if (!list.is_array()) return records;
    for (const auto& element : list) {
        if (records.size() == most) break;
        // Records are shared pointers, so a logo stored later by setImageToFlightDynamic is seen
        // by every holder of the record.
        records.push_back(std::make_shared<FlightDynamic>(FlightDynamic::initWithDictionary(element)));
    }
    return records;
}

// A finished request's body, or the error handler told of an empty one.
const std::string* bodyOrNetworkText(const HNNetworkOperation& done, const FlightDynamicEngine::ErrorHandler& error) {
    // The pointer refers to the body held by the operation, so use it only while that operation is
    // alive. A null result means the error handler, if there is one, has already been told, and
    // the caller should just return.
    const std::string* body = done.responseBody();
    if (body && !body->empty()) return body;
    if (error) error(FlightDynamicEngine::networkText());
    return nullptr;
}

// The completion of one request: the examined reply, or the error handler told.
template <typename Read>
HNNetworkOperation::CompletionHandler examined(ReplyTexts texts, FlightDynamicEngine::ErrorHandler error, Read read) {
    // The closure owns its texts and copies of both handlers, because it runs long after examined
    // has returned.
    return [texts = std::move(texts), error, read](const HNNetworkOperation::Ptr& done) {
        auto reply = examineReply(*done, texts);
        if (!reply) {
            // Returning here keeps read from running on a failed reply, so the caller does not get
            // a second answer.
            if (error) error(reply.error());
            return;
        }
        read(*reply);
    };
}
} // namespace

std::string FlightDynamicEngine::networkText() {
    return localized("dynamic_tableView_controller_01009", "网络连接异常,请稍后再试!");
}

std::string FlightDynamicEngine::formatText() {
    return localized("dynamic_tableView_controller_01010", "返回数据格式错误");
}

void FlightDynamicEngine::getFlightDynamic(const Params& fields, std::function<void(StatusResult)> success,
                                           ErrorHandler error) {
    RequestDict dict;
    dict.URL = kStatusPath;
    dict.Params = fields;
    dict.ErrorBlock = error;
    dict.ResponeseBlock = examined(statusTexts(), error, [success](const json& reply) {
        StatusResult result;
        // An absent list leaves listGiven false and a list of [] sets it true, though both give no
        // records. That lets the caller tell "no flights" from "no list".
        if (auto it = reply.find("flightDynamicList"); it != reply.end()) {
            result.flightDynamicList = readRecords(*it);
            result.listGiven = it->is_array();
        }
        if (auto it = reply.find("airLinehashMap"); it != reply.end()) result.airLinehashMap = *it;
        if (success) success(std::move(result));
    });
    requestWithParams(dict);
}

void FlightDynamicEngine::getAttentFlights(const Params& fields, std::function<void(Records)> success,
                                           ErrorHandler error) {
    ReplyTexts texts = statusTexts();
    // This must happen before examined is called below, because examined takes its own copy of the
    // texts.
    texts.successValues.clear(); // the batch reply's status is not read
    RequestDict dict;
    dict.URL = kBatchPath;
    dict.Params = fields;
    dict.ErrorBlock = error;
    dict.ResponeseBlock = examined(texts, error, [success, error](const json& reply) {
        auto it = reply.find("flightDynamicList");
        // Unlike in getFlightDynamic, a missing list is an error here. An empty array is still a
        // success with no records.
        if (it == reply.end() || !it->is_array()) {
            if (error) error(formatText());
            return;
        }
        // No more than can be followed: the rest would only cost logos and rows.
        if (success) success(readRecords(*it, FlightDynamicDataCenter::kMaxAttentFlights));
    });
    requestWithParams(dict);
}

void FlightDynamicEngine::getAirlinesCitys(std::function<void(std::optional<json>)> success, ErrorHandler error) {
    RequestDict dict;
    dict.URL = kCityPath;
    dict.ErrorBlock = error;
    // This reply does not go through examined: a body that cannot be parsed, or is no object, is
    // answered through success with nothing instead of through the error handler. Only an empty
    // body counts as an error here.
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        const std::string* body = bodyOrNetworkText(*done, error);
        if (!body) return;
        auto reply = parseReplyBody(*body);
        if (!success) return;
        if (reply && reply->is_object())
            success(std::move(*reply));
        else
            success(std::nullopt);
    };
    requestWithParams(dict);
}

void FlightDynamicEngine::getAderUrls(const Params& fields, std::function<void(json)> success, ErrorHandler error) {
    RequestDict dict;
    dict.URL = kAdPath;
    dict.Params = fields;
    dict.ErrorBlock = error;
    dict.ResponeseBlock = examined(statusTexts(), error, [success](const json& reply) {
        // An absent key is passed on as a JSON null, so success is called in either case.
        auto it = reply.find("advertisementDtos");
        if (success) success(it == reply.end() ? json() : *it);
    });
    requestWithParams(dict);
}

void FlightDynamicEngine::getImageWithURL(const std::string& url, std::function<void(foundation::Image)> success,
                                          ErrorHandler error) {
    // Nothing to fetch is still an answer: a caller counting its downloads must hear of it.
    if (url.empty()) {
        if (error) error(networkText());
        return;
    }
    RequestDict dict;
    dict.URL = url;
    dict.ErrorBlock = error;
    dict.ResponeseBlock = [success, error](const OperationPtr& done) {
        const std::string* body = bodyOrNetworkText(*done, error);
        if (!body) return;
        // The body is picture data and not JSON, so it is decoded directly; a body that is no
        // readable picture gives the format message.
        auto image = foundation::Image::decode(*body);
        if (!image) {
            if (error) error(formatText());
            return;
        }
        if (success) success(std::move(*image));
    };
    requestImageWithParams(dict);
}

void FlightDynamicEngine::setImageToFlightDynamic(const std::shared_ptr<FlightDynamic>& record,
                                                  std::function<void()> success, ErrorHandler error) {
    if (!record || record->logoUrl.empty()) return;
    RequestDict dict;
    dict.URL = record->logoUrl;
    dict.ErrorBlock = error;
    // Capturing the record keeps it alive until the download ends, even if the list that held it
    // has been replaced meanwhile.
    dict.ResponeseBlock = [record, success](const OperationPtr& done) {
        const std::string* body = done->responseBody();
        if (!body || body->empty()) return;
        // The logo is stored before success is called, so a handler that redraws the row finds it
        // in the record.
        record->logo = foundation::Image::decode(*body);
        if (success) success();
    };
    requestImageWithParams(dict);
}
