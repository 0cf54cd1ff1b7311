/*
 * Answers a request for document types from the device if it can, and otherwise asks the host and
 * keeps the reply for the next time. The two lists share one path and differ in their cache name
 * and service call.
 */
#include "classes/passengers/proof/ProofCardTypes.h"

#include "classes/common/CacheUtil.h"
#include "classes/passengers/PassengerService.h"
#include "platform/foundation/Values.h"

namespace {
const char* proofCacheName(bool international) { return international ? "guoWaiCardType" : "guoNeiCardType"; }
} // namespace

std::optional<nlohmann::json> ProofCardTypes::cached(bool international) {
    auto kept = CacheUtil::selectData(proofCacheName(international), CacheUtil::kArray, true);
    if (!kept || !kept->value()) return std::nullopt;
    auto list = kept->value()->toJson();
    // An empty kept list counts as none, so the next load asks the host again.
    if (!list.is_array() || list.empty()) return std::nullopt;
    return list;
}

void ProofCardTypes::load(bool international, Loaded loaded, std::function<void()> settled, Failed failed) {
    if (auto list = cached(international)) {
        // With a kept list both callbacks run before load returns, so a caller must be ready for
        // them beforehand.
        if (loaded) loaded(*list);
        if (settled) settled();
        return;
    }
    auto got = [international, loaded, settled](const nlohmann::json& reply) {
        using foundation::values::field;
        // Settles before the reply is checked, so a refused or malformed reply still ends the
        // wait.
        if (settled) settled();
        if (foundation::values::stringValue(field(reply, "result")) != "Y") return;
        const auto& list = field(reply, "cardTypes");
        if (!list.is_array()) return;
        CacheUtil::saveData(CacheObject(foundation::Value::fromJson(list)), proofCacheName(international),
                            CacheUtil::kArray, true);
        if (loaded) loaded(list);
    };
    if (international) PassengerService().getCardTypeGuoWaiWithSuccess(got, failed);
    else PassengerService().getCardTypeWithSuccess(got, failed);
}

// Gives one name per record, so position 2 in the result is record 2 of the list. Anything but an
// array gives no names.
std::vector<std::string> ProofCardTypes::names(const nlohmann::json& list) {
    std::vector<std::string> out;
    if (!list.is_array()) return out;
    for (const auto& record : list)
        out.push_back(foundation::values::stringValue(foundation::values::field(record, "cardTypeName")));
    return out;
}
