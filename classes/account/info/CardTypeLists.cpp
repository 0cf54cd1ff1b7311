/*
 * Reads the card type lists, one for international use and one for the rest, from the cache, and
 * refreshes them through PassengerService. Both methods take the cache key from the same helper
 * and pass the same kind and flag, so a list saved by fetch is the one cached looks up.
 */
#include "classes/account/info/CardTypeLists.h"

#include "classes/common/CacheUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/passengers/PassengerService.h"
#include "platform/foundation/Values.h"

namespace {
const char* cardTypeCacheName(bool international) { return international ? "guoWaiCardType" : "guoNeiCardType"; }
} // namespace

std::optional<nlohmann::json> CardTypeLists::cached(bool international) {
    auto stored = CacheUtil::selectData(cardTypeCacheName(international), CacheUtil::kArray, true);
    if (!stored || !stored->value()) return std::nullopt;
    nlohmann::json list = stored->value()->toJson();
    // An empty array counts as not cached, even when fetch has saved one.
    if (!list.is_array() || list.empty()) return std::nullopt;
    return list;
}

void CardTypeLists::fetch(bool international, std::function<void(const nlohmann::json&)> got) {
    auto success = [international, got](const nlohmann::json& reply) {
        if (foundation::values::stringValue(foundation::values::field(reply, "result")) != "Y") return;
        const nlohmann::json& list = foundation::values::field(reply, "cardTypes");
        if (!list.is_array()) return;
        // Saved before got runs, so the handler can already read the new list through cached;
        // without a handler the call still refreshes the cache.
        CacheUtil::saveData(CacheObject(foundation::Value::fromJson(list)), cardTypeCacheName(international),
                            CacheUtil::kArray, true);
        if (got) got(list);
    };
    auto error = [](const std::string& text) {
        ProgressIndicator::hideDialWithView(nullptr);
        Notify::showAlertDialog({}, text);
    };
    if (international) PassengerService().getCardTypeGuoWaiWithSuccess(success, error);
    else PassengerService().getCardTypeWithSuccess(success, error);
}
