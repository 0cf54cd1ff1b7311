// The coupon screen through the UI driver: tabs, cards, empty labels and refusals.
#include <gtest/gtest.h>

#include "classes/account/MyCouponMainViewController.h"
#include "hostsim/Request.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "tests/classes/account/centre/AccountScreensFixture.h"

namespace {
using hostsim::AccountCentreHost;
using hostsim::Reply;
using nlohmann::json;

// Checks the coupon screen by tapping its tabs and reading its table, empty label and alerts.
// openCoupons() pushes the screen and waits for its first query; card() and text() then read from
// the stored `screen`, so it has to come first. Tapping a tab sends a query, and waitQueries()
// counts requests since the test began, so each call passes the running total. Coupons or queued
// replies must be on the host before the step that asks for them.
class CouponScreenTest : public centretest::AccountScreensFixture {
protected:
    std::shared_ptr<MyCouponMainViewController> openCoupons() {
        screen = std::make_shared<MyCouponMainViewController>("MyCouponMainViewController");
        open(screen);
        waitQueries(1);
        return screen;
    }
    // Waits until `n` coupon queries have been answered and shown.
    void waitQueries(std::size_t n) {
        // Waits for the request to be seen, then for the screen to be idle, since a request that
        // has arrived is not yet an answer shown.
        ASSERT_TRUE(d().waitUntil([&] { return host.requestsTo(AccountCentreHost::kCouponPath).size() >= n; }));
        idle();
    }
    std::vector<std::string> groups() const {
        std::vector<std::string> out;
        // Lists the status groups in the order asked. A query without statusStr throws here and
        // fails the test.
        for (const auto& r : host.requestsTo(AccountCentreHost::kCouponPath)) out.push_back(r.query.at("statusStr"));
        return out;
    }
    // Each coupon has a section of its own with a single row, so the section is the coupon's
    // position in the list.
    std::shared_ptr<ui::TableViewCell> card(int section) {
        return screen->uiTableView()->cellForRow({section, 0});
    }
    // Finds the view by its tag and reads it as a label or a text view; any other view, or none,
    // gives "".
    std::string text(int section, int tag) {
        auto v = card(section)->contentView()->viewWithTag(tag);
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) return l->text();
        if (auto t = std::dynamic_pointer_cast<ui::TextView>(v)) return t->text();
        return {};
    }
    std::shared_ptr<MyCouponMainViewController> screen;
};

TEST_F(CouponScreenTest, TabsAskForTheirGroupsAndSayWhenEmpty) {
    openCoupons();
    // The whole list is compared, so a second query on opening would fail as well as a wrong
    // group.
    EXPECT_EQ(groups(), std::vector<std::string>{"2,4"}) << "opened: the not-used tab, once";
    auto list = d().findById("couponTable");
    ASSERT_TRUE(list);
    EXPECT_EQ(ui::viewAs<ui::TableView>(list)->indicatorStyle(), ui::ScrollIndicatorStyle::White)
        << "white indicators over the cards";
    // This host has no coupons for the user, so the empty label shows at once, with wording that
    // follows the tab.
    EXPECT_FALSE(screen->noDatelable()->isHidden());
    EXPECT_EQ(screen->noDatelable()->text(), "您暂时没有未使用的优惠券");

    ASSERT_TRUE(d().tap("已使用")) << d().lastError();
    waitQueries(2);
    EXPECT_EQ(groups().back(), "3");
    EXPECT_EQ(screen->noDatelable()->text(), "您暂时没有已使用的优惠券");
}

TEST_F(CouponScreenTest, CardsShowValueCodeExpiryStatusAndRange) {
    const std::string range18 = "国内航线经济舱全部航班可用限本人使用";       // 18 characters
    const std::string range19 = "国内航线经济舱全部航班可用限本人使用哦";     // 19 characters
    centre->addCoupon(centretest::kUser, {{"ID", "LY 2026 01"}, {"QUAN_MONEY", "50"}, {"VALID_DATE", "2027-01-31 23:59:59"},
                                          {"STATUS", "2"}, {"APP_RANGE", range18}});
    centre->addCoupon(centretest::kUser, {{"ID", "LY02"}, {"QUAN_MONEY", 30}, {"VALID_DATE", "2015-01-09 00:00:00"},
                                          {"STATUS", 4}, {"APP_RANGE", range19}});
    centre->addCoupon(centretest::kUser, {{"ID", "LY03"}, {"QUAN_MONEY", "20"}, {"STATUS", "3"}, {"APP_RANGE", "全部"}});
    openCoupons();
    // Three coupons are on the host, but LY03 has status 3 and belongs to the used tab, so two are
    // listed here.
    ASSERT_EQ(screen->orderArray().size(), 2u);
    EXPECT_TRUE(screen->noDatelable()->isHidden());
    EXPECT_EQ(text(0, 1), "  50元");
    EXPECT_EQ(text(0, 3), "LY202601") << "the code without its spaces";
    EXPECT_EQ(text(0, 4), "使用期限:   至2027年01月31日");
    EXPECT_EQ(text(0, 5), "状       态:   可使用");
    EXPECT_EQ(text(1, 5), "状       态:   已过期") << "a status sent as a number";

    // The two ranges sit on either side of a line break limit: 18 characters keep the row at 110
    // and the range at 26, while 19 give 125 and 45. The usable card is red with black lower text,
    // the expired one grey with grey text.
    struct Look {
        int section;
        double row, range;
        const char* image;
        ui::Color lower;
    } looks[] = {{0, 110, 26, "Red.png", ui::Color::black()}, {1, 125, 45, "Gray.png", ui::Color::gray()}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.section);
        EXPECT_EQ(screen->uiTableView()->rectForRow({l.section, 0}).height(), l.row);
        auto cell = card(l.section);
        EXPECT_EQ(cell->contentView()->viewWithTag(7)->frame().height(), l.range);
        EXPECT_EQ(cell->backgroundView()->accessibilityIdentifier(), l.image);
        // The card picture keeps its left 200 and top 70 points and stretches in between.
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(cell->backgroundView());
        ASSERT_TRUE(picture && picture->image());
        EXPECT_EQ(picture->image()->name(), l.image);
        EXPECT_EQ(picture->image()->leftCapWidth(), 200);
        EXPECT_EQ(picture->image()->topCapHeight(), 70);
        // The value stays white on both cards; just the lower text changes colour with the status.
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(1))->textColor(), ui::Color::white());
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(4))->textColor(), l.lower);
    }

    // The used tab replaces the list instead of adding to it: the one card left is LY03.
    ASSERT_TRUE(d().tap("已使用")) << d().lastError();
    waitQueries(2);
    ASSERT_EQ(screen->orderArray().size(), 1u);
    EXPECT_EQ(card(0)->backgroundView()->accessibilityIdentifier(), "Gray.png") << "every used coupon is grey";
}

TEST_F(CouponScreenTest, AStatusOrDateMissingShowsAsNothingPrinted) {
    centre->addCoupon(centretest::kUser, {{"ID", "X1"}, {"STATUS", "2"}, {"VALID_DATE", ""}});
    // The queued reply answers the opening query in place of the host's own list, so the single
    // card is X2, with a status that has no text and no date at all.
    centre->failNext(AccountCentreHost::kCouponPath,
                     Reply::json({{"ifSuccess", "Y"}, {"youhuiquanInfoList", {{{"ID", "X2"}, {"STATUS", "6"}}}}}));
    openCoupons();
    ASSERT_EQ(screen->orderArray().size(), 1u);
    // A missing text is printed as "(null)" after its caption, so the row keeps its place instead
    // of vanishing.
    EXPECT_EQ(text(0, 5), "状       态:   (null)");
    EXPECT_EQ(text(0, 4), "使用期限:   (null)");
}

TEST_F(CouponScreenTest, ARefusalIsShownThenTheEmptyLabel) {
    hostsim::fillSampleCoupons(*centre, centretest::kUser);
    struct Case {
        const char* name;
        Reply reply;
        std::string alert;
    } cases[] = {{"refused", Reply::json({{"ifSuccess", "N"}, {"errCode", "会话已过期，请重新登录"}}), "会话已过期，请重新登录"},
                 // The host answered: no word of the network, only the title over no reason.
                 {"refused without a reason", Reply::json({{"ifSuccess", "N"}}), ""},
                 {"not JSON", Reply::nonJson(), ""},
                 {"dropped", Reply::closeWithoutReply(), centretest::kNetworkText}};
    openCoupons();
    // Starts from a full list, so that the first refusal has something to clear.
    ASSERT_EQ(screen->orderArray().size(), 3u);
    // Counts the queries so far, and its parity picks the tab that is not showing: at 1 the used
    // tab is tapped, at 2 the not-used one. Each tap is therefore a change of tab and sends a
    // query.
    std::size_t asked = 1;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->failNext(AccountCentreHost::kCouponPath, c.reply);
        ASSERT_TRUE(d().tap(asked % 2 ? "已使用" : "未使用")) << d().lastError();
        waitQueries(++asked);
        // The optional matters here: two refusals carry an empty message, which takeAlert() would
        // report the same way as no alert.
        const auto shown = takeShownAlert();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->first, "提示");
        EXPECT_EQ(shown->second, c.alert);
        EXPECT_TRUE(screen->orderArray().empty());
        EXPECT_FALSE(screen->noDatelable()->isHidden());
    }
}

TEST_F(CouponScreenTest, OnlyTheLatestTabIsShown) {
    hostsim::fillSampleCoupons(*centre, centretest::kUser);
    openCoupons();
    // The not-used tab asked again, its answer late; the used tab asked meanwhile.
    centre->failNext(AccountCentreHost::kCouponPath,
                     Reply::json({{"ifSuccess", "Y"}, {"youhuiquanInfoList", {{{"ID", "LATE"}, {"STATUS", "2"}}}}})
                         .withDelay(0.2));
    // Calls the tab handler directly to ask again for the tab already showing; its answer takes
    // the queued reply, 0.2 late.
    screen->CouponTypeValueChanged();
    ASSERT_TRUE(d().tap("已使用")) << d().lastError();
    // Three queries in all: opening, the repeat and the used tab. Being idle also means that the
    // late answer has come in before the list is read.
    waitQueries(3);
    EXPECT_EQ(groups(), (std::vector<std::string>{"2,4", "2,4", "3"}));
    // The sample has two used coupons. A late answer added to them would make 3, and one that
    // replaced them would leave 1.
    ASSERT_EQ(screen->orderArray().size(), 2u) << "the used coupons only, not the late answer as well";
    for (const auto& c : screen->orderArray()) EXPECT_EQ(c.STATUS, "3");
}

TEST_F(CouponScreenTest, AScreenClosedBeforeItsAnswerIsLeftAlone) {
    centre->failNext(AccountCentreHost::kCouponPath,
                     Reply::json({{"ifSuccess", "N"}, {"errCode", "迟到的拒绝"}}).withDelay(0.1));
    // Opened by hand, because openCoupons() would keep the screen in `screen` and wait for its
    // answer, while this test needs it released with the query still open.
    auto closing = std::make_shared<MyCouponMainViewController>("MyCouponMainViewController");
    std::weak_ptr<MyCouponMainViewController> weak = closing;
    app->nav->push(closing, false);
    d().settle();
    // Gives up the test's own reference, so that after going back the weak pointer can show
    // whether something else still holds the screen.
    closing.reset();
    ASSERT_TRUE(d().back()) << d().lastError();
    d().settle();
    ASSERT_TRUE(d().waitUntil([&] { return weak.expired(); }));
    // The late refusal has to be dealt with before the alert is looked for; checking earlier would
    // pass just because the answer had not come yet.
    ASSERT_TRUE(d().waitUntil([&] { return foundation::Dispatch::globalPending() == 0; }));
    idle();
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr) << "the late refusal is not shown";
}

} // namespace
