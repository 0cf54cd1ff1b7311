/*
 * Checks the field sets that BaseEngine and BaseArgument attach to requests: their exact names,
 * their values, and how they follow the language, currency, user and network interface set at the
 * moment of the call. The expected sets grow from one shared list of names, so a field missing or
 * too many fails the comparison. The setters used here change state shared by the whole process,
 * and the signed-out test sets nothing first, so it needs to start with no user and no stored
 * language or currency.
 */
#include <gtest/gtest.h>

#include <set>

#include "classes/account/User.h"
#include "classes/common/BaseArgument.h"
#include "classes/common/BaseEngine.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "platform/foundation/Sandbox.h"

namespace {

std::set<std::string> keys(const BaseEngine::Params& p) {
    std::set<std::string> out;
    for (const auto& [k, v] : p) out.insert(k);
    return out;
}

// Ten names; the three user fields bring the full set to 13, the size the last test counts on.
const std::set<std::string> kUserLess = {"deviceSN", "vendorId", "terminalType", "subTerminalType",
                                         "versionNo", "deviceSNPlus", "lang", "channelId",
                                         "remoteIP", "moneyClassId"};

TEST(BaseParamsTest, SignedOutSetsHaveEveryFieldWithEmptyUserFields) {
    const auto full = BaseEngine::addBaseParams();
    auto expected = kUserLess;
    expected.insert({"userId", "loginId", "usersIdFk"});
    EXPECT_EQ(keys(full), expected);
    EXPECT_EQ(full.at("userId"), "");
    EXPECT_EQ(full.at("loginId"), "");
    EXPECT_EQ(full.at("usersIdFk"), "");
    EXPECT_EQ(full.at("deviceSN"), DeviceInfo::getCurrentDeviceUUID());
    EXPECT_EQ(full.at("vendorId"), full.at("deviceSN"));
    EXPECT_EQ(full.at("deviceSNPlus"), DeviceInfo::getSecuretCurrentDeviceUUID());
    EXPECT_EQ(full.at("terminalType"), "i");
    EXPECT_EQ(full.at("subTerminalType"), "i");
    EXPECT_EQ(full.at("channelId"), "-2");
    EXPECT_EQ(full.at("versionNo"), "1.0");
    EXPECT_EQ(full.at("lang"), "zh_CN");
    EXPECT_EQ(full.at("moneyClassId"), "0");
    // No "en0" interface here.
    EXPECT_EQ(full.at("remoteIP"), BaseEngine::getIPAddress().value_or("127.0.0.1"));

    EXPECT_EQ(keys(BaseEngine::addClearBaseParams()), kUserLess);

    // Not the same set as BaseEngine's: 10 names, less deviceSNPlus, plus three user fields gives
    // 12.
    auto argument = kUserLess;
    argument.erase("deviceSNPlus");
    argument.insert({"userId", "loginId", "usersIdFk"});
    EXPECT_EQ(keys(BaseArgument::addBaseParams()), argument);
}

TEST(BaseParamsTest, RemoteIpIsTheNamedInterfacesAddressOrLoopbackText) {
    struct Case {
        const char* interface;
        std::optional<std::string> address;
    };
    // Both cases send the same remoteIP text, so only the getIPAddress check tells a real loopback
    // address from the fallback.
    for (const auto& c : {Case{"lo", "127.0.0.1"}, Case{"no-such-if0", std::nullopt}}) {
        SCOPED_TRACE(c.interface);
        BaseEngine::setAddressInterface(c.interface);
        EXPECT_EQ(BaseEngine::getIPAddress(), c.address);
        EXPECT_EQ(BaseEngine::addClearBaseParams().at("remoteIP"), "127.0.0.1");
    }
    // The interface is static state and would otherwise carry over into later tests of the same
    // process.
    BaseEngine::setAddressInterface("en0");
}

TEST(BaseParamsTest, BlankOrNullUserIdsAreSentEmpty) {
    for (const char* id : {"NULL", "  ", "null", ""}) {
        User::sharedInstance()->setUserId(id);
        User::sharedInstance()->setLoginId(id);
        const auto p = BaseEngine::addBaseParams();
        EXPECT_EQ(p.at("userId"), "") << '"' << id << '"';
        EXPECT_EQ(p.at("usersIdFk"), "");
        EXPECT_EQ(p.at("loginId"), "");
    }
    // Only an id that is blank throughout is emptied; spaces around a real one are sent untrimmed.
    User::sharedInstance()->setUserId(" U1 ");
    EXPECT_EQ(BaseEngine::addBaseParams().at("userId"), " U1 ");
}

TEST(BaseParamsTest, EachCallReflectsCurrentLanguageCurrencyAndUser) {
    InternationalUtil::setUserlanguage("ja");
    MoneySymbol().setNowMoney("1");
    User::sharedInstance()->setUserId("U9");
    const auto p = BaseEngine::addBaseParams();
    EXPECT_EQ(p.at("lang"), "ja_JP");
    EXPECT_EQ(p.at("moneyClassId"), "1");
    EXPECT_EQ(p.at("userId"), "U9");

    // The record takes its values while being constructed, so it must come after the setters
    // above.
    const BaseArgument record;
    EXPECT_EQ(record.lang, "ja_JP");
    EXPECT_EQ(record.moneyClassId, "1");
    EXPECT_EQ(record.userId, "U9");
    EXPECT_EQ(record.usersIdFk, "U9");
    EXPECT_EQ(record.deviceSN, record.vendorId);
    EXPECT_EQ(record.channelId, "-2");
}

// A stored currency goes out as it is, built in or not (the host's list offers more); only a
// damaged value that cannot be an id goes out as the yuan's, so that every search does not fail
// on it. No entry of the built-in list matches either, so neither has a sign.
TEST(BaseParamsTest, AStoredCurrencyIsSentUnlessItCannotBeAnId) {
    // The last value is all digits and still refused, so length counts as well as the characters;
    // "HKD" shows that letters are allowed.
    const struct {
        std::string stored, sent;
    } cases[] = {
        {"999", "999"},
        {"HKD", "HKD"},
        {"21' OR '1'='1", "0"},
        {std::string(100000, '7'), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 20));
        ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value(c.stored)), "MoneySymbol", CacheUtil::kText, false));
        // The value was written past MoneySymbol, so a restart makes the next read come from the
        // file.
        foundation::Sandbox::simulateRestart();
        EXPECT_EQ(BaseEngine::addBaseParams().at("moneyClassId"), c.sent);
        EXPECT_EQ(MoneySymbol().getNowMoneySymbol(), std::nullopt);
    }
}

TEST(BaseParamsTest, GivenFieldsReplaceBaseFields) {
    const auto p = BaseEngine::addBaseParamsWithDict({{"lang", "xx"}, {"extra", "1"}});
    EXPECT_EQ(p.at("lang"), "xx");
    EXPECT_EQ(p.at("extra"), "1");
    // "lang" replaces an existing field and "extra" adds one: 13 + 1 = 14.
    EXPECT_EQ(p.size(), 14u);
    EXPECT_EQ(BaseEngine::addBaseParamsWithDict({}).size(), 13u);
}

} // namespace
