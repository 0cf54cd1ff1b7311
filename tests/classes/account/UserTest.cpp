/*
 * Checks the one shared User record through its life: empty at the start, filled by a login reply,
 * partly updated by a second reply, cleared by logout and gone after a restart. initWithDic writes
 * into the instance that sharedInstance returns, so a pointer taken earlier sees later changes.
 * BaseEngine::addBaseParams reads the same record, which ties the user's state to what requests
 * carry. The last test changes the record on one thread while another reads it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "classes/account/User.h"
#include "classes/common/BaseEngine.h"
#include "classes/common/NamedException.h"
#include "platform/foundation/Sandbox.h"

namespace {

// A full reply as the login service sends it. Numbers come as text except availablePoint, which is
// a JSON number, so both forms are converted on the way into the record.
nlohmann::json loginReply() {
    return {
        {"userId", "U100"},       {"custId", "C200"},          {"username", "traveller"},
        {"realName", "张三"},      {"custFamilyName", "张"},     {"custPersonalName", "三"},
        {"email", "z@example.com"}, {"cellPhoneNo", "010-1234"}, {"mobile", "13800138000"},
        {"cardTypeId", "1"},      {"idno", "110101199001011234"}, {"status", "2"},
        {"regType", "3"},         {"userImg", "head1"},        {"userImgUrl", "http://img/1"},
        {"isFFP", "1"},           {"availablePoint", 1200},    {"ffpStatus", "2"},
        {"isAlipay", "Y"},
    };
}

// A fresh record holds 0 for document type and status, unlike the -1 that logout leaves.
TEST(UserTest, SharedInstanceStartsSignedOutAndEmpty) {
    auto user = User::sharedInstance();
    EXPECT_EQ(user, User::sharedInstance());
    EXPECT_FALSE(user->isLoggedIn());
    EXPECT_EQ(user->userId(), "");
    EXPECT_EQ(user->cardTypeId(), 0);
    EXPECT_EQ(user->status(), 0);
}

// Several fields change name on the way: username becomes loginId, cellPhoneNo becomes custPhoneNo
// and idno becomes cardNo. Text such as "2" is read as a number, while the number 1200 is kept as
// the text "1200".
TEST(UserTest, LoginReplyFillsTheRecord) {
    auto user = User::initWithDic(loginReply());
    EXPECT_TRUE(user->isLoggedIn());
    EXPECT_EQ(user->userId(), "U100");
    EXPECT_EQ(user->custId(), "C200");
    EXPECT_EQ(user->loginId(), "traveller");
    EXPECT_EQ(user->realName(), "张三");
    EXPECT_EQ(user->custPhoneNo(), "010-1234");
    EXPECT_EQ(user->mobile(), "13800138000");
    EXPECT_EQ(user->cardTypeId(), 1);
    EXPECT_EQ(user->cardNo(), "110101199001011234");
    EXPECT_EQ(user->status(), 2);
    EXPECT_EQ(user->regType(), 3);
    EXPECT_EQ(user->headImgName(), "head1");
    EXPECT_EQ(user->headImgUrl(), "http://img/1");
    EXPECT_TRUE(user->isFFP());
    EXPECT_EQ(user->availablePoint(), "1200");
    EXPECT_EQ(user->ffpStatus(), "2");
    EXPECT_TRUE(user->isAlipay());
}

// The second reply goes into the record filled by the first, and fields follow different rules:
// some are emptied by a null, others keep their earlier value.
TEST(UserTest, SecondReplyKeepsWhatItDoesNotCarry) {
    User::initWithDic(loginReply());
    auto user = User::initWithDic({{"userId", nullptr},
                                   {"username", "NULL"},
                                   {"realName", "  "},
                                   {"cardTypeId", nullptr},
                                   {"status", nullptr},
                                   {"isAlipay", "y"},
                                   {"isFFP", "0"},
                                   {"availablePoint", "5"}});
    // Empty-text conversion of null, "NULL" and blanks.
    EXPECT_EQ(user->userId(), "");
    EXPECT_EQ(user->loginId(), "");
    EXPECT_EQ(user->realName(), "");
    // Absent (or null) document type and status keep the previous values.
    EXPECT_EQ(user->cardTypeId(), 1);
    EXPECT_EQ(user->cardNo(), "110101199001011234");
    EXPECT_EQ(user->status(), 2);
    EXPECT_EQ(user->regType(), 3);
    // Only "Y" sets the Alipay flag, only "1" the loyalty flag; neither clears them.
    EXPECT_TRUE(user->isAlipay());
    EXPECT_TRUE(user->isFFP());
    // The reply's "5" is not taken over: it came together with isFFP "0", and the points of the
    // first reply stay.
    EXPECT_EQ(user->availablePoint(), "1200");
    // "ffpStatus" is copied as it comes, absent included.
    EXPECT_EQ(user->ffpStatus(), "");

    // A new document type without a number empties the old one, since a number belongs to its
    // type. The null type above left both as they were.
    User::initWithDic({{"cardTypeId", "2"}});
    EXPECT_EQ(user->cardTypeId(), 2);
    EXPECT_EQ(user->cardNo(), "");
}

TEST(UserTest, NonDictionaryReplyThrowsAndLeavesTheRecord) {
    User::initWithDic(loginReply());
    // An array, a null and a plain text: valid JSON, but none of them an object with fields.
    for (const auto& bad : {nlohmann::json::array({1, 2}), nlohmann::json(nullptr), nlohmann::json("x")}) {
        try {
            User::initWithDic(bad);
            // Records the failure without leaving the loop, so the other kinds are still tried.
            ADD_FAILURE() << "no exception for " << bad.dump();
        } catch (const NamedException& e) {
            EXPECT_EQ(e.name(), "LoginException");
            EXPECT_EQ(e.reason(), "数据格式异常，请重试");
        }
    }
    // The record still holds the earlier login, so a refused reply has changed nothing on its way
    // to the exception.
    EXPECT_TRUE(User::sharedInstance()->isLoggedIn());
    EXPECT_EQ(User::sharedInstance()->userId(), "U100");
}

TEST(UserTest, LogoutClearsEveryCustomerFieldAndKeepsDeviceData) {
    auto user = User::initWithDic(loginReply());
    // The setters fill what the login reply does not carry; without them the checks after logout
    // would pass on fields that were empty all along.
    user->setSexNumber("1");
    user->setBithtday("1990-01-01");
    user->setCurrentLanguage("en");
    user->setLocateCityName("北京");
    user->setIsHeadLogoClick("Y");
    user->setCardTypeName("身份证");
    user->setIsSinaLogin(true);
    user->setIsZhiFuBaoLogin(true);
    user->setIsQQLogin(true);
    user->setIsWeiXinLogin(true);
    EXPECT_TRUE(User::logout());

    EXPECT_FALSE(user->isLoggedIn());
    for (const auto& cleared : {user->userId(), user->custId(), user->loginId(), user->realName(),
                                user->custFamilyName(), user->custPersonalName(), user->email(),
                                user->custPhoneNo(), user->mobile(), user->cardTypeName(),
                                user->cardNo(), user->headImgName(), user->headImgUrl(),
                                user->ffpStatus(), user->availablePoint()})
        EXPECT_EQ(cleared, "");
    // Logout marks the numbers with -1, so a cleared record differs from one that was never
    // filled, where type and status are 0.
    EXPECT_EQ(user->cardTypeId(), -1);
    EXPECT_EQ(user->status(), -1);
    EXPECT_EQ(user->regType(), -1);
    EXPECT_FALSE(user->isFFP() || user->isAlipay() || user->isSinaLogin() ||
                 user->isZhiFuBaoLogin() || user->isQQLogin() || user->isWeiXinLogin());
    // Nothing of the customer stays, sex, birthday and profile language included.
    EXPECT_EQ(user->sexNumber(), "");
    EXPECT_EQ(user->bithtday(), "");
    EXPECT_EQ(user->currentLanguage(), "");
    // The located city and the head logo flag belong to the device, not to the customer, and so
    // outlive the logout.
    EXPECT_EQ(user->locateCityName(), "北京");
    EXPECT_EQ(user->isHeadLogoClick(), "Y");

    const auto params = BaseEngine::addBaseParams();
    // at() throws for a missing key, so this also shows that the parameter is still sent after
    // logout, only empty.
    EXPECT_EQ(params.at("userId"), "");
    EXPECT_EQ(params.at("loginId"), "");
}

// The same user id travels under two names, userId and usersIdFk.
TEST(UserTest, SignedInUserTravelsWithEveryRequest) {
    User::initWithDic(loginReply());
    const auto params = BaseEngine::addBaseParams();
    EXPECT_EQ(params.at("userId"), "U100");
    EXPECT_EQ(params.at("usersIdFk"), "U100");
    EXPECT_EQ(params.at("loginId"), "traveller");
}

TEST(UserTest, RestartStartsSignedOut) {
    User::initWithDic(loginReply());
    foundation::Sandbox::simulateRestart();
    // The instance is asked for again after the restart rather than kept from before, so the check
    // is on what a new start sees.
    EXPECT_FALSE(User::sharedInstance()->isLoggedIn());
    EXPECT_EQ(User::sharedInstance()->userId(), "");
}

// The reader may see any of the three ids the writer goes through, but never a mixture of two.
TEST(UserTest, ReadersOnOtherThreadsSeeWholeValues) {
    std::thread reader([] {
        for (int i = 0; i < 200; ++i) {
            const std::string id = User::sharedInstance()->userId();
            EXPECT_TRUE(id.empty() || id == "U100" || id == "another-user-id-long-enough") << id;
        }
    });
    for (int i = 0; i < 100; ++i) {
        User::initWithDic(loginReply());
        // This id is too long for the small-string buffer of the common standard libraries, so its
        // text lies on the heap. Switching between short, long and empty makes a read without
        // protection likely to show.
        User::sharedInstance()->setUserId("another-user-id-long-enough");
        User::logout();
    }
    // A std::thread destroyed while still joinable ends the whole process, so the join must come
    // before the test returns.
    reader.join();
}

} // namespace
