/*
 * Tests of the hotel web screen against scripted pages and a fake host. A test opens a page,
 * follows its links or navigates directly, then compares the scripts the screen ran, the address
 * shown, the screen on top, the alerts and the requests the host received. Links whose address
 * carries an act= hook are taken over by the screen on hotel pages, while the same hook on a
 * foreign page is an ordinary link. Sign-in state and cached values live outside the screen, so
 * several tests set them before opening it or between two steps.
 */
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/CacheUtil.h"
#include "classes/services/hotel/HotelOrderDetailViewController.h"
#include "classes/services/hotel/HotelOrderEngine.h"
#include "classes/services/hotel/HotleYhqEngine.h"
#include "hostsim/Request.h"
#include "hostsim/sample/Accounts.h"
#include "platform/device/LocationSimulator.h"
#include "platform/ui/Label.h"
#include "tests/classes/services/hotel/HotelScreensFixture.h"
#include "tests/support/TestDeployment.h"

namespace {
using hostsim::Reply;

class HotelWebTest : public hoteltest::HotelScreensFixture {
protected:
    // The base goes first, since the pages are added to what it sets up. The start page's links
    // cover the claim, the coupon list, booking, a finished order and a foreign site; its one
    // scripted answer gives R1006 as the booked reservation.
    void SetUp() override {
        HotelScreensFixture::SetUp();
        addPage(hotelUrl("tour3g/index.html"), "酒店预订",
                {{"领取优惠券", hotelUrl("tour3g/index.html?act=gotogetyhqUrl")},
                 {"我的优惠券", hotelUrl("tour3g/index.html?act=gotomyyhqUrl")},
                 {"预订", hotelUrl("tour3g/hotel-booking.html?hotelId=HT01")},
                 {"提交订单", hotelUrl("tour3g/hotel-result.html?act=gotodetail")},
                 {"外站", kForeign}},
                {{"SA.storage.getFormCache('BookingForm').reservationId", "R1006"}});
        // The foreign link carries the same act=gotomyyhqUrl as the hotel's coupon link, so the
        // two differ by site and not by hook.
        addPage(kForeign, "外站", {{"外站优惠券", std::string(kForeign) + "?act=gotomyyhqUrl"}});
        addPage(std::string(kForeign) + "?act=gotomyyhqUrl", "外站优惠券");
    }
    std::size_t claims() const { return host.requestsTo(HotleYhqEngine::kClaimPath).size(); }
    std::string badge(const std::shared_ptr<HotelWebViewController>& web) { return web->uilable()->text(); }
    // This settles the screens but does not wait for a page to load; a test that needs the loaded
    // page calls idle() after it.
    void tapLink(const std::string& text) {
        ASSERT_TRUE(d().tapLink(text)) << d().lastError();
        d().settle();
    }

    static constexpr const char* kForeign = "http://foreign.example/hotel.html";
};

TEST_F(HotelWebTest, TheTravellerGoesInAsLiteralsAndOnlyIntoHotelPages) {
    auto user = User::sharedInstance();
    user->setCustFamilyName("O'");
    // The name holds what could end a literal or its script: a double quote, a closing script tag
    // and U+2028.
    user->setCustPersonalName("Brien\");alert(1);//</script>\xE2\x80\xA8");
    hotel->setCoupons(hoteltest::kUser, 2);
    auto web = openWeb(hotelUrl("tour3g/index.html"));
    // Shown again over its loaded page (back from another screen).
    app->nav->push(std::make_shared<ui::ViewController>(), false);
    d().settle();
    app->nav->pop(false);
    d().settle();
    idle();
    // Equality with a one-entry list also demands that showing the screen a second time adds no
    // further statement.
    EXPECT_EQ(pages->statements("setUserIdQueryForm"), std::vector<std::string>{R"(setUserIdQueryForm("U2001"))"});
    // Family and personal name are joined without a blank. The single quote needs no escape inside
    // double quotes, while the double quote, the "</" and U+2028 are escaped.
    EXPECT_EQ(pages->statements("setUserQueryForm"),
              std::vector<std::string>{R"(setUserQueryForm("O'Brien\");alert(1);//<\/script>\u2028","13800138000","13800138000"))"});
    EXPECT_EQ(web->title(), "酒店预订") << "the page's own title";
    EXPECT_FALSE(web->btnAll()->isHidden());
    EXPECT_EQ(badge(web), "2");

    // A foreign page gets nothing of the traveller, and a hook there is only a link.
    tapLink("外站");
    idle();
    // Cleared once the foreign page is loaded, so the check below sees just what coming back to
    // that page runs.
    pages->ran.clear();
    app->nav->push(std::make_shared<ui::ViewController>(), false);
    d().settle();
    app->nav->pop(false);
    d().settle();
    EXPECT_TRUE(pages->statements("setUser").empty());
    tapLink("外站优惠券");
    idle();
    EXPECT_EQ(top(), web);
    EXPECT_EQ(web->myWebView()->currentURL(), std::string(kForeign) + "?act=gotomyyhqUrl");
}

TEST_F(HotelWebTest, TheCouponListLinkNeverLoads) {
    // The signed-in round must come first: the second signs the traveller out and nothing in the
    // loop signs him in again.
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn);
        if (!signedIn) User::sharedInstance()->setIsLoggedIn(false);
        auto web = openWeb(hotelUrl("tour3g/index.html"));
        tapLink("我的优惠券");
        EXPECT_EQ(top()->className(), signedIn ? "MyCouponMainViewController" : "LoginViewController") << d().dump();
        // The hook opens a screen over the web screen, whose own page stays where it was.
        EXPECT_EQ(web->myWebView()->currentURL(), hotelUrl("tour3g/index.html"));
        app->nav->popToRoot(false);
        d().settle();
    }
}

TEST_F(HotelWebTest, AClaimLinkWritesTheAmountAndTheNumberAsText) {
    auto web = openWeb(hotelUrl("tour3g/index.html"));
    // Drops what the opening itself ran, so the counts below belong to the claim.
    pages->ran.clear();
    tapLink("领取优惠券");
    EXPECT_EQ(takeAlert(), "您已成功领取酒店优惠劵。");
    idle();
    EXPECT_EQ(pages->statements("CloseJ_SaleBox").size(), 1u);
    EXPECT_EQ(pages->statements("OpenJ_ArchBox").size(), 1u);
    EXPECT_EQ(pages->statements("document.getElementById('amutId')"),
              std::vector<std::string>{R"(document.getElementById('amutId').textContent="150";)"});
    // The number is written as a quoted literal into textContent, so the page shows it as text and
    // parses no markup from it.
    EXPECT_EQ(pages->statements("document.getElementById('numId')"),
              std::vector<std::string>{R"(document.getElementById('numId').textContent="3";)"});
    EXPECT_EQ(badge(web), "3");
    // A claim made while signed in leaves this marker; one made on return from login leaves
    // gotogetYHQ1 instead.
    EXPECT_EQ(web->gotogetYHQ(), "NOTSHOW");
    EXPECT_EQ(web->myWebView()->currentURL(), hotelUrl("tour3g/index.html")) << "the link does not load";

    // A refusal and a failure are told in their own words.
    struct Case {
        Reply reply;
        const char* text;
    };
    // An answer with statusCode N is told in the host's errorDescription; an HTTP 500 brings no
    // such text, so the screen's fixed message appears.
    for (const Case& c : {Case{Reply::json({{"statusCode", "N"}, {"errorDescription", "活动已结束"}}), "活动已结束"},
                          Case{Reply::status(500), "抱歉，酒店优惠劵领取失败，请重试"}}) {
        SCOPED_TRACE(c.text);
        hotel->failNext(HotleYhqEngine::kClaimPath, c.reply);
        tapLink("领取优惠券");
        EXPECT_EQ(takeAlert(), c.text);
        idle();
    }
}

TEST_F(HotelWebTest, SignedOutTheClaimLinkClaimsOnReturnFromLogin) {
    // The host needs accounts and the matching keys before the login below can be answered.
    hostsim::installAccounts(host, {testdeploy::kFieldKey, testdeploy::kMessageKey, testdeploy::kInitVector});
    User::sharedInstance()->setIsLoggedIn(false);
    auto web = openWeb(hotelUrl("tour3g/index.html"));
    EXPECT_TRUE(web->btnAll()->isHidden());
    tapLink("领取优惠券");
    ASSERT_EQ(top()->className(), "LoginViewController");
    EXPECT_EQ(claims(), 0u);

    const auto& account = hostsim::sampleAccounts().front();
    ASSERT_TRUE(d().type("手机号/电子邮箱", account.loginId)) << d().lastError();
    ASSERT_TRUE(d().type("登录密码", account.password)) << d().lastError();
    // The button is found by its visible text, which has a blank between the two characters.
    // Should none match, the pointer stays null and the assertion stops before tapping it.
    std::shared_ptr<ui::View> loginButton;
    for (auto& v : d().findAllByClass("Button"))
        if (v->visibleText() == "登 录") loginButton = v;
    ASSERT_TRUE(loginButton && d().tap(loginButton)) << d().lastError();
    ASSERT_TRUE(d().waitUntil([&] { return top() == web; })) << d().dump();
    idle();
    EXPECT_EQ(claims(), 1u) << "claimed on return";
    // The same link tapped while signed in ends with a success alert; here the badge alone tells
    // of the claim.
    EXPECT_EQ(alertMessage(), "") << "without the link's success alert";
    EXPECT_EQ(badge(web), "3");
    EXPECT_FALSE(web->btnAll()->isHidden());
    EXPECT_EQ(web->gotogetYHQ(), "gotogetYHQ1") << "the marker stays";
}

TEST_F(HotelWebTest, BookingSignedOutAsksForLoginAndLoadsNothing) {
    User::sharedInstance()->setIsLoggedIn(false);
    auto web = openWeb(hotelUrl("tour3g/index.html"));
    tapLink("预订");
    EXPECT_EQ(top()->className(), "LoginViewController");
    // The marker reads gotogetYHQ while the login is pending and gotogetYHQ1 once the traveller is
    // signed in and has booked.
    EXPECT_EQ(web->gotogetYHQ(), "gotogetYHQ");
    EXPECT_EQ(web->myWebView()->currentURL(), hotelUrl("tour3g/index.html"));
    // The login is left while still signed out, so the booking page opens through the second tap
    // and not by the return.
    app->nav->pop(false);
    d().settle();
    User::sharedInstance()->setIsLoggedIn(true);
    tapLink("预订");
    idle();
    EXPECT_EQ(web->myWebView()->currentURL(), hotelUrl("tour3g/hotel-booking.html?hotelId=HT01"));
    EXPECT_EQ(web->gotogetYHQ(), "gotogetYHQ1");
}

TEST_F(HotelWebTest, TheSaleBoxOpensOncePerInstallation) {
    auto first = openWeb(hotelUrl("tour3g/index.html"));
    EXPECT_EQ(pages->statements("SA.page.index.openBox").size(), 1u);
    EXPECT_EQ(CacheUtil::getValueByKey(HotelWebViewController::kFirstVisitKey).value_or(""), "Y");
    tapLink("预订");
    idle();
    // A different user opens the page next. The record of scripts is not cleared in between, so a
    // count still at 1 means the second opening ran no openBox.
    User::sharedInstance()->setUserId("U9999");
    openWeb(hotelUrl("tour3g/index.html"));
    EXPECT_EQ(pages->statements("SA.page.index.openBox").size(), 1u) << "whoever is signed in";
}

TEST_F(HotelWebTest, OnlyRealLoadFailuresAreTold) {
    auto web = openWeb(hotelUrl("tour3g/index.html"));
    // A load cut short by another is cancelled (-999): no alert.
    web->myWebView()->navigate(hotelUrl("tour3g/hotel-list.html"), ui::WebNavigationType::Other);
    // Sent with no wait after the previous navigation, so that one is still under way and gets cut
    // short.
    web->myWebView()->navigate(hotelUrl("tour3g/hotel-coupon.html"), ui::WebNavigationType::Other);
    idle();
    EXPECT_EQ(alertMessage(), "");
    // The coupon page's own query shows that the second load did finish, so the missing alert is
    // not just a page that never arrived.
    EXPECT_EQ(pages->statements("queryCoupon"), std::vector<std::string>{R"(queryCoupon("U2001");)"});
    // An unreachable page is.
    web->myWebView()->navigate(hotelUrl("tour3g/nowhere.html"), ui::WebNavigationType::Other);
    // The result of the wait is not used: if no alert comes, the assertion on the pointer below
    // fails.
    d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
    auto alert = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "警告");
    EXPECT_EQ(takeAlert(), "网络异常,请稍后再试");
    EXPECT_EQ(top(), web) << "the screen stays";
}

TEST_F(HotelWebTest, TheBookedOrderLinkOpensItsDetailWithoutAChannel) {
    openWeb(hotelUrl("tour3g/index.html"));
    tapLink("提交订单");
    auto detail = std::dynamic_pointer_cast<HotelOrderDetailViewController>(top());
    ASSERT_TRUE(detail) << d().dump();
    // The number comes from the page's cached booking form, as the link's address holds none.
    EXPECT_EQ(detail->reservationId(), "R1006");
    ASSERT_TRUE(d().waitUntil([&] { return !host.requestsTo(HotelOrderEngine::kDetailPath).empty(); }));
    const auto sent = host.requestsTo(HotelOrderEngine::kDetailPath).back();
    // The key itself must be in the form, with an empty value: one check for each.
    EXPECT_TRUE(sent.form.contains("marketingChannel"));
    EXPECT_EQ(sent.field("marketingChannel"), "");
}

// Each round goes from the coupon page to another and back. The title then depends on the page
// just left, and for the map list on the search title cached in that page's form.
TEST_F(HotelWebTest, BackTitlesTheScreenByThePageItLeaves) {
    struct Case {
        const char* page;
        const char* title;
    };
    const Case cases[] = {
        {"tour3g/hotel-list.html", "酒店"},
        {"tour3g/hotel-intro.html", "酒店详细"},
        {"tour3g/hotel-dcpay.html", "支付银行选择"},
        {"tour3g/hotel-payresult.html", "信用卡支付"},
        {"tour3g/hotel-maplist.html", "北京的酒店"},
        {"tour3g/hotel-dcpay.html?from=hotel-list.html", "支付银行选择"}, // the last rule that matches
    };
    HotelOrder order;
    order.reservationId = "R1005";
    // The coupon page sets no title of its own in order mode, so the back title stays.
    auto web = openWeb(hotelUrl("tour3g/hotel-coupon.html"), order);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The page's own title is its path, which equals none of the expected titles, so a match
        // can't come from there.
        addPage(hotelUrl(c.page), c.page, {}, {{"SA.storage.getFormCache('QueryForm').seachTitle", "北京的酒店"}});
        web->myWebView()->navigate(hotelUrl(c.page), ui::WebNavigationType::LinkClicked);
        idle();
        ASSERT_TRUE(d().back()) << d().lastError();
        idle();
        EXPECT_EQ(top(), web);
        // Back on the coupon page, which is also where the next round starts.
        EXPECT_EQ(web->myWebView()->currentURL(), hotelUrl("tour3g/hotel-coupon.html"));
        EXPECT_EQ(web->title(), c.title);
    }
}

TEST_F(HotelWebTest, ThePositionGoesToTheStartPageWithSixDecimals) {
    // Permission is given before the screen opens and the coordinate after it, so the position
    // reaches a page already shown.
    device::LocationSimulator::setAuthorizationStatus(device::AuthorizationStatus::AuthorizedWhenInUse);
    auto web = openWeb(hotelUrl("tour3g/index.html"));
    ASSERT_TRUE(web->locationManager());
    EXPECT_DOUBLE_EQ(web->locationManager()->distanceFilter(), 1000);
    device::LocationSimulator::setCoordinate(39.9075, 116.39723);
    d().settle();
    // The digits are those of single precision: the float nearest 39.9075 is about 39.9075012,
    // printed as 39.907501, where a double would give 39.907500. Likewise 116.39723 becomes
    // 116.397232.
    EXPECT_EQ(pages->statements("setLatitude"), std::vector<std::string>{"setLatitude(39.907501)"});
    EXPECT_EQ(pages->statements("setLongitude"), std::vector<std::string>{"setLongitude(116.397232)"});
    // The simulator is static, so its permission and coordinate would otherwise carry over into
    // later tests.
    device::LocationSimulator::reset();
}

} // namespace
