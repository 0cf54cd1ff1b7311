/*
 * Sends the check-in requests through one shared path and sorts each outcome into a parsed reply
 * or a single network text. The public methods differ only in address and fields; send builds the
 * operation, attaches the two handlers and queues it. What a reply means is not judged here, so
 * success may well receive a refusal by the host.
 */
#include "classes/flights/checkin/CheckInRequest.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/Url.h"

std::string CheckInRequest::networkText() { return localized("trip_taxi_controller_BookTaxi_04005", "网络连接异常,请稍后再试!"); }

void CheckInRequest::send(const std::string& url, const Params& fields, Success success, Error error) {
    auto op = clearOperationWithURLString(url, fields);
    // Passengers, orders and seats of the traveller, or the key pair they are enciphered with:
    // never kept under a tag, whose key leaves out who asked.
    op->withoutTags();
    // Both handlers hold copies of the callbacks and nothing of the engine, since networkText is
    // static.
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            // A missing body becomes an empty view below, so it takes the same path as an empty
            // one.
            const std::string* body = done->responseBody();
            auto reply = parseReplyBody(body ? *body : std::string_view());
            // Nothing, a null, "", [] and {} all mean the host said nothing usable.
            const bool empty = !reply || reply->is_null() || (reply->is_string() && reply->get_ref<const std::string&>().empty()) ||
                               ((reply->is_array() || reply->is_object()) && reply->empty());
            // The body {} ends here with the network text, while false or 0 parses to a value and
            // goes on to success, whose reader must check the type.
            if (empty) {
                if (error) error(networkText());
            } else if (success) {
                success(*reply);
            }
        },
        [error](const OperationPtr&, const net::NetError&) {
            if (error) error(networkText());
        });
    enqueueOperation(op, true);
}

void CheckInRequest::getSecretFromTovane3g(Success success, Error error) {
    send(Url::appendToTovane3GRootUrl(kKeyPairPath), {}, std::move(success), std::move(error));
}

void CheckInRequest::myAirPortListWithDic(const Params& fields, Success success, Error error) {
    send(Url::appendToEBusiness3gRootUrl(kListPath), fields, std::move(success), std::move(error));
}

void CheckInRequest::canCheckInOnLineWith(const std::string& orderHeadId, const std::string& orderNo, Success success,
                                          Error error) {
    send(Url::appendToEBusiness3gRootUrl(kLoginCheckInPath), {{"orderHeadId", orderHeadId}, {"orderNo", orderNo}},
         std::move(success), std::move(error));
}

void CheckInRequest::noLogincheckInOnLineWith(const Params& fields, Success success, Error error) {
    send(Url::appendToEBusiness3gRootUrl(kNoLoginCheckInPath), fields, std::move(success), std::move(error));
}
