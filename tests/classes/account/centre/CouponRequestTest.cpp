// The blocking coupon and system-parameter queries against the fake host.
#include <gtest/gtest.h>

#include "classes/account/coupon/CouponService.h"
#include "classes/common/NamedException.h"
#include "tests/classes/account/centre/AccountCentreFixture.h"

namespace {
using hostsim::AccountCentreHost;
using hostsim::Reply;
using nlohmann::json;

// Runs the blocking coupon and parameter queries against the fake host and checks what is sent,
// what is returned and what is raised. query() goes through CouponService, whose result comes back
// to the caller, while refusal() turns a raised NamedException into a pair that can be compared.
// The last good result also stays in a shared object, which the refusal test reads to see that a
// failure does not overwrite it. Replies queued on the host must be in place before the query.
class CouponRequestTest : public centretest::AccountCentreFixture {
protected:
    // The traveller is not an argument: the query takes the signed-in user, so tests change the
    // user to change whose coupons come back.
    CouponResult query(const std::string& viewNo) {
        CouponData arg;
        arg.viewNo = viewNo;
        return CouponService::getInstance()->getCouponData(arg);
    }
    // The exception's name and reason, or nothing when the query succeeded.
    std::optional<std::pair<std::string, std::string>> refusal(const std::string& viewNo) {
        // Catches NamedException and nothing else; another kind of exception escapes and fails the
        // test.
        try {
            query(viewNo);
        } catch (const NamedException& e) {
            return std::make_pair(e.name(), e.reason());
        }
        return std::nullopt;
    }
    std::string sentGroup() { return centre->lastAccepted(AccountCentreHost::kCouponPath).value("statusStr", ""); }
};

TEST_F(CouponRequestTest, StatusGroupsFollowTheTab) {
    hostsim::fillSampleCoupons(*centre, centretest::kUser);
    // A viewNo of "0" asks for statuses 2 and 4 together. Another value, even the meaningless "x",
    // falls to status 3.
    struct Case {
        const char* viewNo;
        const char* group;
        std::size_t coupons;
    } cases[] = {{"0", "2,4", 3}, {"1", "3", 2}, {"x", "3", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewNo);
        // Built here instead of through query(), because the service writes the chosen group into
        // the caller's argument and the test reads it back.
        CouponData arg;
        arg.viewNo = c.viewNo;
        const auto res = CouponService::getInstance()->getCouponData(arg);
        EXPECT_EQ(arg.statusStr, c.group);
        EXPECT_EQ(sentGroup(), c.group);
        EXPECT_EQ(res.YouhuiquanInfoList.size(), c.coupons);
        EXPECT_EQ(res.ifSuccess, "Y");
        // The same count arrives in two forms, as a number in numSum and as text in totalRecord.
        EXPECT_EQ(res.numSum, static_cast<long long>(c.coupons));
        EXPECT_EQ(res.totalRecord, std::to_string(c.coupons));
    }
}

TEST_F(CouponRequestTest, RecordsTakeTheirTextFormsAndDisplayTexts) {
    // Mixes numbers and strings on purpose: 50 and 4 must come out as "50" and "4", and the status
    // text must be found from the number too.
    centre->addCoupon(centretest::kUser, {{"ID", "LY 01"},
                                          {"QUAN_MONEY", 50},
                                          {"VALID_DATE", "2015-01-09 00:00:00"},
                                          {"STATUS", 4},
                                          {"APP_RANGE", "国内航线"},
                                          {"INVALID_MONEY", "NULL"}});
    centre->addCoupon(centretest::kUser, {{"ID", "LY 02"}, {"VALID_DATE", ""}, {"STATUS", "2"}});
    centre->addCoupon(centretest::kUser, {{"ID", "LY 03"}, {"VALID_DATE", "2015-1"}, {"STATUS", "2"}});
    const auto list = query("0").YouhuiquanInfoList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ID, "LY 01");
    EXPECT_EQ(list[0].QUAN_MONEY, "50");
    EXPECT_EQ(list[0].STATUS, "4");
    EXPECT_EQ(list[0].STATUSNAME, "已过期");
    // The time of day is cut off and the rest rewritten: "2015-01-09 00:00:00" gives year 2015,
    // month 01, day 09.
    EXPECT_EQ(list[0].VALID_DATENAME, "至2015年01月09日");
    EXPECT_EQ(list[0].INVALID_MONEY, "") << "\"null\" in any case reads as empty";
    EXPECT_EQ(list[0].BATCH_ID, "(null)") << "a missing key prints as the platform prints nothing";
    // Unlike BATCH_ID, a missing REQ_TIME stays without a value, so callers must test it before
    // use.
    EXPECT_EQ(list[0].REQ_TIME, std::nullopt);
    // An empty date gives no display text at all, which differs from an empty string.
    EXPECT_EQ(list[1].VALID_DATENAME, std::nullopt);
    EXPECT_EQ(list[1].STATUSNAME, "可使用");
    EXPECT_EQ(list[2].VALID_DATENAME, "2015-1") << "too short to cut: shown as received";
}

TEST_F(CouponRequestTest, AStatusOutsideTheTableIsListedWithoutText) {
    // Status 6 has no display text, yet the record must still be listed, with its text left unset.
    centre->failNext(AccountCentreHost::kCouponPath,
                     Reply::json({{"ifSuccess", "Y"}, {"youhuiquanInfoList", {{{"ID", "A"}, {"STATUS", "6"}}}}}));
    const auto list = query("0").YouhuiquanInfoList;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].STATUSNAME, std::nullopt);
    centre->failNext(AccountCentreHost::kCouponPath, Reply::json({{"ifSuccess", "Y"}}));
    EXPECT_TRUE(query("0").YouhuiquanInfoList.empty()) << "no list: an empty one, no exception";
}

TEST_F(CouponRequestTest, ARefusalRaisesErrorAndKeepsThePreviousList) {
    hostsim::fillSampleCoupons(*centre, centretest::kUser);
    // A successful query first, so there is a list of 3 that each failure below could wrongly
    // replace.
    ASSERT_EQ(query("0").YouhuiquanInfoList.size(), 3u);
    struct Case {
        const char* name;
        Reply reply;
        std::string exception;
        std::string reason;
    } cases[] = {
        {"refused", Reply::json({{"ifSuccess", "N"}, {"errCode", "会话已过期"}}), "ERROR", "会话已过期"},
        {"lower-case y", Reply::json({{"ifSuccess", "y"}, {"youhuiquanInfoList", json::array()}}), "ERROR", ""},
        {"refused with a blank code", Reply::json({{"ifSuccess", "N"}, {"errCode", " "}}), "ERROR", ""},
        {"not JSON", Reply::nonJson(), "ERROR", ""},
        {"empty", Reply::empty(), "", centretest::kNetworkText},
        {"HTTP 500", Reply::status(500), "", centretest::kNetworkText},
    };
    // The name tells the two kinds of failure apart. When the host answered, it is "ERROR" with
    // the host's reason, or "" if that is blank or unreadable; with an empty reply or HTTP 500 it
    // is "" with the network text. Success needs a capital "Y".
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->failNext(AccountCentreHost::kCouponPath, c.reply);
        const auto failed = refusal("0");
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->first, c.exception);
        EXPECT_EQ(failed->second, c.reason);
        EXPECT_EQ(CouponRes::getInstance()->snapshot().YouhuiquanInfoList.size(), 3u);
    }
}

TEST_F(CouponRequestTest, ATaggingHostNeverGetsOneTravellersCouponsServedToTheNext) {
    centre->addCoupon(centretest::kUser, {{"ID", "MINE"}, {"STATUS", "2"}});
    centre->addCoupon("U2002", {{"ID", "THEIRS"}, {"STATUS", "2"}});
    auto c = centre;
    // Replaces the coupon route with one that tags its replies. The handler holds its own pointer
    // to the host data, so that data lives as long as the route.
    host.route("POST", AccountCentreHost::kCouponPath, httptest::tagging([c](const hostsim::Request& r) { return c->coupons(r); }));
    ASSERT_EQ(query("0").YouhuiquanInfoList.at(0).ID, "MINE");

    // Changes the traveller while the first one's reply may still be remembered, which is the
    // moment a wrong reuse would show.
    User::sharedInstance()->setUserId("U2002");
    const auto list = query("0").YouhuiquanInfoList;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ID, "THEIRS");
    // The second request carries no tag from the first traveller's reply, so the host has no
    // ground to answer that nothing changed.
    EXPECT_EQ(host.requestsTo(AccountCentreHost::kCouponPath).back().query.count("Etag"), 0u);
}

TEST_F(CouponRequestTest, TheRegistrationTipParameter) {
    SysParm arg;
    arg.paraKey = CouponService::kRegisterTipCoupon;
    const auto res = CouponService::getInstance()->getSysParmByKey(arg);
    EXPECT_EQ(res.paraKey, "REGISTER_TIP_COUPON");
    EXPECT_EQ(res.paraValue, "50");
    EXPECT_FALSE(res.remark.empty());
    // The result is returned and also kept in the shared object, and both must agree.
    EXPECT_EQ(SysParmRes::getInstance()->snapshot().remark, res.remark);

    centre->failNext(AccountCentreHost::kSysParmPath, Reply::nonJson());
    try {
        CouponService::getInstance()->getSysParmByKey(arg);
        FAIL() << "an unreadable reply raises";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "ERROR");
        EXPECT_EQ(e.reason(), "") << "the host answered: no reason, not the network's";
    }
}

} // namespace
