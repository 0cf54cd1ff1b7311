/*
 * Checks the chosen currency, which is stored in the cache under "MoneySymbol" as an id and read
 * back by each MoneySymbol object. Names and symbols are not stored: they are looked up by id in
 * the current currency list, which is built in until a list from the host replaces it. Setting a
 * currency posts "MoneySymbolChange".
 */
#include <gtest/gtest.h>

#include "classes/common/CacheUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

std::vector<std::string> ids(const std::vector<Money>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m.moneyId());
    return out;
}

TEST(MoneySymbolTest, FreshInstallStoresYuan) {
    MoneySymbol money;
    // Nothing is stored yet; the first getNowMoney below both returns "0" and writes it to the
    // cache.
    EXPECT_FALSE(CacheUtil::selectData("MoneySymbol", CacheUtil::kText, false));
    EXPECT_EQ(money.getNowMoney(), "0");
    auto stored = CacheUtil::selectData("MoneySymbol", CacheUtil::kText, false);
    ASSERT_TRUE(stored && stored->value() && stored->value()->text());
    EXPECT_EQ(*stored->value()->text(), "0");
}

TEST(MoneySymbolTest, BuiltInAndHostLists) {
    MoneySymbol money;
    EXPECT_EQ(ids(money.supportMoneys()), (std::vector<std::string>{"0", "141", "21", "1"}));
    EXPECT_EQ(ids(money.defaultSupportMoneys()), (std::vector<std::string>{"0"}));
    const auto builtIn = money.supportMoneys();
    EXPECT_EQ(builtIn[1], Money("141", "新台币", "141", "NT$"));
    EXPECT_EQ(builtIn[0].symbol(), "￥");
    EXPECT_EQ(builtIn[3].symbol(), "円");

    const std::vector<Money> host = {{"21", "USD", "21", "$"}, {"99", "EUR", "99", "€"}};
    // The host list takes the place of both lists and is not merged: 141, 0 and 1 are gone
    // afterwards.
    money.setMoneyArrByHttp(host);
    EXPECT_EQ(money.supportMoneys(), host);
    EXPECT_EQ(money.defaultSupportMoneys(), host);
}

TEST(MoneySymbolTest, NameAndSymbolOfTheStoredId) {
    MoneySymbol money;
    money.setNowMoney("141");
    EXPECT_EQ(money.getNowMoneyName(), "新台币");
    EXPECT_EQ(money.getNowMoneySymbol(), "NT$");
    // The id is unchanged, but the built-in name is looked up again in the new language.
    InternationalUtil::setUserlanguage("en");
    EXPECT_EQ(money.getNowMoneyName(), "NT Dollar");

    // The stored id is still 141 and this list holds only 21, so neither a name nor a symbol is
    // found.
    money.setMoneyArrByHttp({{"21", "USD", "21", "$"}});
    EXPECT_EQ(money.getNowMoneyName(), std::nullopt);
    EXPECT_EQ(money.getNowMoneySymbol(), std::nullopt);
}

TEST(MoneySymbolTest, DefaultNameIgnoresTheStoredId) {
    MoneySymbol money;
    money.setNowMoney("21");
    EXPECT_EQ(money.getDefaultNowMoneyName(), "人民币");
}

TEST(MoneySymbolTest, ChangePostsOnceAndClearCacheReturnsToYuan) {
    int posts = 0;
    foundation::NotificationCenter::defaultCenter().addObserver(
        &posts, "MoneySymbolChange", [&](const foundation::Notification&) { ++posts; });
    MoneySymbol money;
    money.setNowMoney("21");
    EXPECT_EQ(posts, 1);
    // Every object reads the one stored choice.
    EXPECT_EQ(MoneySymbol().getNowMoney(), "21");
    // Clearing removes the stored id, and the next read falls back to "0" without posting, so the
    // count stays at 1.
    CacheUtil::clearCache("ClearAllCanClear");
    EXPECT_EQ(MoneySymbol().getNowMoney(), "0");
    EXPECT_EQ(posts, 1);
}

} // namespace
