/*
 * Builds the fields for each airport-guide request and hands them to send, the one place where an
 * operation is created, its reply parsed and the outcome sorted. Each public method adds just its
 * path, its fields and the text for an empty reply. A finished operation leads to one handler:
 * success for a non-empty JSON object, error for everything else. Either handler may be empty and
 * is then skipped.
 */
#include "classes/services/airport/AirPortHelpHttpRequest.h"

#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"

namespace {
// An absent id is treated as an empty string, so both go out as the same value.
std::string airPortField(const AirPortHelpHttpRequest::Id& value) { return StringUtil::convertEmpty(value.value_or("")); }
} // namespace

void AirPortHelpHttpRequest::send(const std::string& path, const Params& fields, const std::string& emptyText,
                                  JsonHandler success, TextHandler error) {
    // The completion handlers hold copies of the callbacks and the text and do not capture this,
    // so they do not depend on the request object still being there when the reply comes.
    auto op = clearOperationWithURLString(Url::appendToEBusiness3gRootUrl(path), fields);
    op->addCompletionHandler(
        [success, error, emptyText](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            auto parsed = body ? parseReplyBody(*body) : std::nullopt;
            // No body, an unparsable one and an empty value all get the caller's own text. A
            // non-empty array such as [1] passes this test and gets the network message below.
            if (!parsed || StringUtil::isObjectEmpty(*parsed)) {
                if (error) error(emptyText);
                return;
            }
            // Only a dictionary carries the envelope.
            if (!parsed->is_object()) {
                if (error) error(RequestResult::networkMessage());
                return;
            }
            if (success) success(*parsed);
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(RequestResult::networkMessage());
        });
    // Queued last, so that no reply can arrive before its handlers are attached.
    enqueueOperation(op, true);
}

void AirPortHelpHttpRequest::getAirPortListWithsuccess(JsonHandler success, TextHandler error) {
    send(kAirPortListPath, {}, RequestResult::networkMessage(), std::move(success), std::move(error));
}

void AirPortHelpHttpRequest::getAirPortCompanyWithAirPortId(const Id& airPortId, JsonHandler success,
                                                            TextHandler error) {
    send(kTerminalPath, {{"airPortId", airPortField(airPortId)}}, RequestResult::networkMessage(),
         std::move(success), std::move(error));
}

void AirPortHelpHttpRequest::getAirPortCompanyListWithAirPortId(const Id& airPortId, const Id& terId,
                                                                JsonHandler success, TextHandler error) {
    Params fields;
    // An absent id leaves its key out altogether, while an id that is present but empty is still
    // sent. With an airport and no terminal, airPortId is the one field.
    if (airPortId) fields["airPortId"] = airPortField(airPortId);
    if (terId) fields["terId"] = airPortField(terId);
    send(kAirLinePath, fields, RequestResult::networkMessage(), std::move(success), std::move(error));
}

void AirPortHelpHttpRequest::toGetTrafficListWithAirPortId(const Id& airPortId, const Id& terId, JsonHandler success,
                                                           TextHandler error) {
    Params fields;
    if (airPortId) fields["airPortId"] = airPortField(airPortId);
    if (terId) fields["terId"] = *terId;
    send(kTrafficPath, fields, RequestResult::networkMessage(), std::move(success), std::move(error));
}

void AirPortHelpHttpRequest::toGetTrafficWithAirPortId(const Id& airPortId, const Id& terId, const Id& trafficTypeId,
                                                       JsonHandler success, TextHandler error) {
    // Unlike the two requests above, this one sends all its keys even when an id is absent.
    send(kTrafficListPath,
         {{"airPortId", airPortField(airPortId)},
          {"terId", airPortField(terId)},
          {"trafficTypeId", airPortField(trafficTypeId)}},
         RequestResult::networkMessage(), std::move(success), std::move(error));
}

void AirPortHelpHttpRequest::getTrafficDetailWithTrafficId(const Id& trafficId, JsonHandler success,
                                                           TextHandler error) {
    send(kTrafficDetailPath, {{"trafficId", airPortField(trafficId)}, {"isHtmlContent", "0"}},
         RequestResult::networkMessage(), std::move(success), std::move(error));
}

void AirPortHelpHttpRequest::getAirPortPhoneWithAirPortId(const Id& airPortId, JsonHandler success,
                                                          TextHandler error) {
    // The telephone list's own wording, the same in every language.
    send(kPhoneListPath, {{"airPortId", airPortField(airPortId)}}, "解析失败", std::move(success), std::move(error));
}
