#include "classes/common/MoneySymbol.h"

#include <algorithm>

#include "classes/common/CacheUtil.h"
#include "classes/common/InternationalUtil.h"
#include "platform/foundation/NotificationCenter.h"

namespace {
constexpr const char* kChoiceFile = "MoneySymbol";
// Far beyond any currency id a host gives.
constexpr std::size_t kLongestId = 32;

Money yuan() {
    return {"0", localized("trip_Setting_application_00001", "人民币"), "0", "￥"};
}

bool storeChoice(const std::string& moneyId) {
    return CacheUtil::saveData(CacheObject(foundation::Value(moneyId)), kChoiceFile, CacheUtil::kText,
                        false);
}
} // namespace

std::vector<Money> MoneySymbol::supportMoneys() const {
    if (!moneyArrByHttp_.empty()) return moneyArrByHttp_;
    return {
        yuan(),
        {"141", localized("trip_Setting_application_00002", "新台币"), "141", "NT$"},
        {"21", localized("trip_Setting_application_00003", "美元"), "21", "$"},
        {"1", localized("trip_Setting_application_00004", "日元"), "1", "円"},
    };
}

std::vector<Money> MoneySymbol::defaultSupportMoneys() const {
    if (!moneyArrByHttp_.empty()) return moneyArrByHttp_;
    return {yuan()};
}

std::string MoneySymbol::storedId() const {
    // From memory after the first read; storing a choice refreshes it.
    auto stored = CacheUtil::selectRemembered(kChoiceFile, CacheUtil::kText, false);
    if (stored && stored->value() && stored->value()->text() && !stored->value()->text()->empty())
        return *stored->value()->text();
    storeChoice("0");
    return "0";
}

std::string MoneySymbol::getNowMoney() const {
    // The host's list may offer currencies beyond the built-in ones, so any id goes out; only a
    // damaged value, which no list could hold, would fail every search and is sent as the yuan.
    const std::string id = storedId();
    const bool couldBeId = id.size() <= kLongestId && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    });
    return couldBeId ? id : yuan().moneyId();
}

const Money* MoneySymbol::nowMoney(std::vector<Money>& list) const {
    // The stored id itself: one outside the list has no name, which its callers act on.
    const std::string id = storedId();
    for (const auto& m : list)
        if (m.moneyId() == id) return &m;
    return nullptr;
}

std::optional<std::string> MoneySymbol::getNowMoneyName() const {
    auto list = supportMoneys();
    if (const Money* m = nowMoney(list)) return m->moneyName();
    return std::nullopt;
}

std::optional<std::string> MoneySymbol::getNowMoneySymbol() const {
    auto list = supportMoneys();
    if (const Money* m = nowMoney(list)) return m->symbol();
    return std::nullopt;
}

std::string MoneySymbol::getDefaultNowMoneyName() const { return defaultSupportMoneys()[0].moneyName(); }

bool MoneySymbol::setNowMoney(const std::string& moneyId) {
    if (!storeChoice(moneyId)) return false;
    foundation::NotificationCenter::defaultCenter().post("MoneySymbolChange");
    return true;
}
