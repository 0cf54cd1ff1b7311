/*
 * Turns raw check-in replies into typed results and hands them to the caller's callbacks. Each
 * public method gives checkInRun a sender and one of the static read functions; the reply goes
 * through that reader into a Result, which checkInDeliver splits into success or error. Transport
 * failures skip the reader and reach error directly as text. The readers use only the reply they
 * are given, so they can be called without a request.
 */
#include "classes/flights/checkin/CheckInService.h"

#include <memory>

#include "classes/common/InternationalUtil.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/flights/checkin/CheckInRequest.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

Failure checkInNetworkFailure() { return Failure{CheckInRequest::networkText(), {}}; }

// The host's refusal: its description as it is, or none.
Failure checkInRefusal(const json& reply) {
    // A null description gets the marker code, while a description of "" stays an ordinary failure
    // without it. checkInDeliver tells the two apart by that code: the first reaches the error
    // callback as no value, the second as a text.
    const auto& description = field(reply, "description");
    if (description.is_null()) return Failure{"", CheckInService::kNoDescription};
    return Failure{stringValue(description), {}};
}

template <class T, class Success>
void checkInDeliver(const Result<T>& r, const Success& success, const CheckInService::Error& error) {
    if (r) {
        if (success) success(*r);
    } else if (error) {
        if (r.code() == CheckInService::kNoDescription) error(std::nullopt);
        else error(r.error());
    }
}

// Runs one request of a fresh engine and hands the reply, read by `read`, to the handlers.
template <class Read, class Success, class Send>
void checkInRun(Send send, Read read, Success success, CheckInService::Error error) {
    auto request = std::make_shared<CheckInRequest>();
    send(*request, [read, success, error](const json& reply) { checkInDeliver(read(reply), success, error); },
         [error](const std::string& text) {
             if (error) error(text);
         });
}
} // namespace

Result<std::vector<std::string>> CheckInService::readKeyPair(const json& reply) {
    if (auto texts = RequestKeyPair::usableTexts(reply, true)) return *texts;
    return checkInNetworkFailure();
}

Result<std::vector<CheckOnlineModel>> CheckInService::readTickets(const json& reply) {
    if (!reply.is_object()) return checkInNetworkFailure();
    if (stringValue(field(reply, "ifSuccess")) != "Y") return checkInRefusal(reply);
    std::vector<CheckOnlineModel> tickets;
    const auto& list = field(reply, "list");
    // A "Y" reply whose list is missing or not an array still succeeds with no tickets, so the
    // caller sees an empty page and not a failure.
    if (list.is_array())
        for (const auto& element : list) tickets.push_back(CheckOnlineModel::initWithOrderDic(element));
    return tickets;
}

Result<json> CheckInService::readCheckIn(const json& reply) {
    if (!reply.is_object()) return checkInNetworkFailure();
    if (stringValue(field(reply, "ifSuccess")) != "Y") return checkInRefusal(reply);
    const auto& passes = field(reply, "checkInInfoList");
    // The order of the tests matters: front must not be called on an empty array, so empty is
    // ruled out first. Only the first element is checked; a later one that is not a dictionary
    // passes through to the caller.
    if (!passes.is_array() || passes.empty() || !passes.front().is_object())
        return Failure{localized("trip_taxi_controller_AddressChoice_04009", "解析失败"), {}};
    return passes;
}

void CheckInService::getSecretFromTovane3g(PairSuccess success, Error error) {
    checkInRun([](CheckInRequest& r, auto ok, auto fail) { r.getSecretFromTovane3g(ok, fail); }, &readKeyPair,
               std::move(success), std::move(error));
}

void CheckInService::myAirPortListWithDic(const Params& fields, ListSuccess success, Error error) {
    checkInRun([fields](CheckInRequest& r, auto ok, auto fail) { r.myAirPortListWithDic(fields, ok, fail); },
               &readTickets, std::move(success), std::move(error));
}

void CheckInService::canCheckInOnLineWith(const std::string& orderHeadId, const std::string& orderNo,
                                          CheckInSuccess success, Error error) {
    checkInRun([orderHeadId, orderNo](CheckInRequest& r, auto ok, auto fail) {
        r.canCheckInOnLineWith(orderHeadId, orderNo, ok, fail);
    }, &readCheckIn, std::move(success), std::move(error));
}

// The fields travel unchanged, so any enciphering has to be done before this call.
void CheckInService::noLogincheckInOnLineWith(const Params& fields, CheckInSuccess success, Error error) {
    checkInRun([fields](CheckInRequest& r, auto ok, auto fail) { r.noLogincheckInOnLineWith(fields, ok, fail); },
               &readCheckIn, std::move(success), std::move(error));
}
