// links: lanyu_app_features
// Any body through the readers of the trip's replies and pushes; the first byte picks the
// reader, then come swaps of values of other types into the reply (FieldSwaps.h) and the body:
// check-in (key pair, tickets, check-in, boarding passes and their
// stored form), flight status, push payloads. A reader may refuse; a crash, a hang or an
// escaping exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classes/common/ReplyExamination.h"
#include "classes/flights/checkin/BoardSubmitArg.h"
#include "classes/flights/checkin/CheckInService.h"
#include "classes/flights/checkin/CheckOnlineModel.h"
#include "classes/flights/status/FlightDynamic.h"
#include "classes/push/RemoteNotification.h"
#include "fuzz/FieldSwaps.h"
#include "fuzz/FuzzClient.h"

namespace {
using nlohmann::json;

void checkIn(const json& reply) {
    (void)CheckInService::readKeyPair(reply);
    (void)CheckInService::readTickets(reply);
    if (const auto done = CheckInService::readCheckIn(reply)) {
        for (const auto& element : *done) {
            const auto pass = BoardSubmitArg::initWithCheckInDic(element);
            // A kept pass reads back as it was kept.
            const auto stored = pass.encodeWithCoder();
            if (!(BoardSubmitArg::initWithCoder(stored).encodeWithCoder() == stored)) __builtin_trap();
        }
    }
    (void)BoardSubmitArg::initWithDic(reply);
    (void)CheckOnlineModel::initWithOrderDic(reply);
}

void status(const json& reply) {
    const json* list = reply.is_object() && reply.contains("flightDynamicList") ? &reply.at("flightDynamicList") : &reply;
    if (!list->is_array()) {
        (void)FlightDynamic::initWithDictionary(*list).presentation();
        return;
    }
    for (const auto& element : *list) (void)FlightDynamic::initWithDictionary(element).presentation();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdevice::client();
    if (size == 0) return 0;
    std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzzswaps::Swaps swaps;
    if (!swaps.take(body)) return 0;
    auto reply = parseReplyBody(body);
    if (!reply) return 0;
    swaps.apply(*reply);
    switch (data[0] % 3) {
    case 0: checkIn(*reply); break;
    case 1: status(*reply); break;
    default: (void)RemoteNotification::assembleNotification(*reply); break;
    }
    return 0;
}
