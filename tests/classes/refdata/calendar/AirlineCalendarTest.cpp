// The go-and-return fare calendar, used as a person would: days touched on the drawn month,
// tabs and the confirm button tapped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/search/AirlineCalendarViewController.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {

std::string acYmd(const CFGregorianDate& d) { return StringUtil::cfGregorianDateToStringYMD(d); }

// Both callbacks append to the same list, a single date as 2015-02-15 and a pair as
// 2015-02-20/2015-02-22, so one comparison checks which callback came, with what dates and how
// many times.
class AcOpener : public AirlineCalendarViewControllerDelegate {
public:
    std::vector<std::string> results;
    void selectDateChanged(const CFGregorianDate& date) override { results.push_back(acYmd(date)); }
    void fromDateDidSelected(const CFGregorianDate& from, const CFGregorianDate& to) override {
        results.push_back(acYmd(from) + "/" + acYmd(to));
    }
};

// Fares for days of February 2015: day 15 gives the date 2015-02-15, the price 515 and the same
// number as text. Equal days give equal arrays, so a fresh call can be compared with what the
// screen has kept.
nlohmann::json acFares(std::initializer_list<int> days) {
    auto list = nlohmann::json::array();
    for (int d : days) {
        char date[16];
        std::snprintf(date, sizeof date, "2015-02-%02d", d);
        list.push_back({{"date", date}, {"price", 500 + d}, {"priceDisplay", std::to_string(500 + d)}});
    }
    return list;
}

class AirlineCalendarTest : public ::testing::Test {
protected:
    // Time stands at 9:00 on 10 February 2015 until a test moves it, so the days tapped lie in the
    // future. The language is fixed because the tests look for Chinese titles, buttons and alerts.
    void SetUp() override {
        foundation::Locale::setTimeZoneId("Asia/Shanghai");
        clock.setWallNow(DeviceCalendar::make(2015, 2, 10, 9, 0, 0));
        InternationalUtil::setUserlanguage("zh-Hans");
        lanyu::testing::dropShared<KqCalendarView>();
        screen->setDelegate(opener);
    }
    void TearDown() override { LunarHelper::clearLoadData(); }

    // What an opener does: the settings, push, refresh; then the drawing settles.
    void open(bool roundTrip) {
        // The mode, like fares or dates a test wants in place from the start, is set before the
        // push, so the screen has it when it is shown.
        screen->setIsWangFanMode(roundTrip);
        host.nav->push(screen, true);
        screen->refreshView();
        settle();
    }
    void settle() {
        host.driver.waitUntil([] { return foundation::Dispatch::globalPending() == 0; });
        host.driver.settle();
    }
    bool loadingShown() {
        settle();
        return host.driver.find(ProgressIndicator::loadingText()) != nullptr;
    }
    // February 2015 starts on a Sunday: the grid's first row runs from Monday 26 January.
    bool tapDay(int d) {
        // Cells count from 0 at 26 January, so 1 February is cell 6 and day d is cell d + 5. Day
        // 16 is cell 21, thus column 0 of row 3. The sum holds for February 2015 alone, so that
        // month must be the one drawn.
        const int index = d + 5;
        const double w = 320.0 / 7;
        const ui::Point p{(index % 7) * w + w / 2, KqCalendarView::kGridTop + 40.0 * (index / 7) + 20};
        // True means the touch was delivered, not that the day was accepted: the 14th, which has
        // no fare in the one-date test, still has to return true.
        const bool ok = host.driver.tapAt(screen->calView(), p);
        settle();
        return ok;
    }
    std::string goLabel() { return screen->outlets().goDateLabel->text().substr(0, 10); }
    std::string returnLabel() { return screen->outlets().returnDateLabel->text().substr(0, 10); }

    // Members are destroyed in reverse order, so the manual clock is in place before the host is
    // built and outlasts it.
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<AcOpener> opener = std::make_shared<AcOpener>();
    std::shared_ptr<AirlineCalendarViewController> screen = std::make_shared<AirlineCalendarViewController>();
};

} // namespace

TEST_F(AirlineCalendarTest, OneDateReportsTheFirstTapOnlyAndCloses) {
    screen->setIsCalendarLoaded(true);
    screen->setGoDateArray(acFares({15, 16}));
    open(false);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(screen->outlets().goReturnSectionView->isHidden());
    EXPECT_EQ(screen->title(), "选择日期");
    ASSERT_TRUE(tapDay(14)) << host.driver.lastError(); // no fare that day: nothing happens
    // Lets a second pass, longer than the 0.6 given to the accepted tap below, so the empty list
    // shows a refused tap and not one still pending.
    host.driver.advance(1);
    EXPECT_TRUE(opener->results.empty());
    // With automatic settling off, the second tap is sent before the 0.6 seconds pass. The 16th
    // has a fare too, so its absence from the results comes from the earlier choice and not from a
    // missing fare.
    host.driver.setAutoSettle(false);
    ASSERT_TRUE(tapDay(15)) << host.driver.lastError();
    ASSERT_TRUE(tapDay(16)) << host.driver.lastError();
    host.driver.advance(0.6);
    host.driver.settle();
    EXPECT_EQ(opener->results, std::vector<std::string>{"2015-02-15"});
    EXPECT_NE(host.nav->topViewController(), screen);
}

TEST_F(AirlineCalendarTest, RoundTripMovesTheReturnAfterALaterDepartureAndConfirmChecks) {
    screen->setSelectedGoDate(makeCFGregorianDate(2015, 2, 12));
    screen->setSelectedReturnDate(makeCFGregorianDate(2015, 2, 14));
    open(true);
    EXPECT_TRUE(loadingShown()) << "waits for the route's fares";
    // The fares arrive by the calendar notification; the back list is missing.
    foundation::NotificationCenter::defaultCenter().post(AirlineCalendarViewController::kFaresNotification, nullptr,
                                                         nlohmann::json{{"GoDateData", acFares({11, 12, 13, 16})}});
    EXPECT_FALSE(loadingShown());
    // A list absent from the notification ends up as an empty array, not as null.
    EXPECT_EQ(screen->returnDateArray(), nlohmann::json::array());
    // A later notification changes nothing.
    foundation::NotificationCenter::defaultCenter().post(AirlineCalendarViewController::kFaresNotification, nullptr,
                                                         nlohmann::json{{"GoDateData", acFares({20})}});
    EXPECT_EQ(screen->goDateArray(), acFares({11, 12, 13, 16}));
    EXPECT_EQ(goLabel(), "2015-02-12");

    // A departure after the return moves the return to the next day and turns to the return tab.
    ASSERT_TRUE(tapDay(16)) << host.driver.lastError();
    // The 16th is later than the return of the 14th, so the return becomes 16 + 1 = 17 February.
    // Mode 2 is the return tab, whose marker starts at 160, half of the 320-point width.
    EXPECT_EQ(goLabel(), "2015-02-16");
    EXPECT_EQ(returnLabel(), "2015-02-17");
    EXPECT_EQ(screen->curDateModeValue(), 2);
    EXPECT_EQ(screen->outlets().activeImageView->frame().x(), 160);

    // Back on the departure tab, an earlier departure leaves the return alone.
    ASSERT_TRUE(host.driver.tap(screen->outlets().goReturnSectionView->viewWithTag(1))) << host.driver.lastError();
    EXPECT_FALSE(loadingShown());
    ASSERT_TRUE(tapDay(11)) << host.driver.lastError();
    EXPECT_EQ(returnLabel(), "2015-02-17");
    EXPECT_EQ(screen->curDateModeValue(), 2);

    // Dates are set directly, because tapping a later departure would move the return and the
    // third pair could not arise. Day 0 and month 13 are not real dates and count as nothing
    // chosen. A return on the day of departure is accepted; that case stands last because
    // confirming it closes the screen, and with it the button the loop taps.
    struct Case {
        CFGregorianDate go, back;
        const char* alert; // nullptr: confirmed
    } cases[] = {
        {makeCFGregorianDate(2015, 2, 0), makeCFGregorianDate(2015, 2, 14), "请选择出发日期"},
        {makeCFGregorianDate(2015, 2, 12), makeCFGregorianDate(2015, 13, 1), "请选择返程日期"},
        {makeCFGregorianDate(2015, 2, 12), makeCFGregorianDate(2015, 2, 11), "请选择不早于出发日期的返程日期"},
        {makeCFGregorianDate(2015, 2, 12), makeCFGregorianDate(2015, 2, 12), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(acYmd(c.go) + "/" + acYmd(c.back));
        screen->setSelectedGoDate(c.go);
        screen->setSelectedReturnDate(c.back);
        ASSERT_TRUE(host.driver.tap("确认")) << host.driver.lastError();
        if (c.alert) {
            EXPECT_NE(host.driver.dump().find(c.alert), std::string::npos) << host.driver.dump();
            ASSERT_TRUE(host.driver.tapAlertButton(0));
        }
    }
    EXPECT_EQ(opener->results, std::vector<std::string>{"2015-02-12/2015-02-12"});
    EXPECT_NE(host.nav->topViewController(), screen);
}

TEST_F(AirlineCalendarTest, FaresThatNeverComeLeaveNoIndicatorOverTheTabs) {
    open(true);
    EXPECT_TRUE(loadingShown());
    host.driver.advance(5);
    EXPECT_FALSE(loadingShown());
    ASSERT_TRUE(tapDay(20)) << host.driver.lastError(); // any day of the window, no fares needed
    EXPECT_EQ(screen->curDateModeValue(), 2);
    EXPECT_FALSE(loadingShown()) << "the return tab's drawing ends the indicator";
    ASSERT_TRUE(tapDay(22)) << host.driver.lastError();
    ASSERT_TRUE(host.driver.tap("确认")) << host.driver.lastError();
    EXPECT_EQ(opener->results, std::vector<std::string>{"2015-02-20/2015-02-22"});
}

TEST_F(AirlineCalendarTest, FestivalListGrowsWithItsTextAndCarriesTheConfirmBar) {
    open(true);
    auto& calendar = *screen->calView();
    const auto& frame = screen->outlets();
    const double top = calendar.frame().maxY();
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += std::string(31, 'x') + " "; // twelve lines at 190 points
    // Ten points is the height without entries and the base of the others: 58 is 10 + 48, and the
    // long text adds its measured height. An entry gives a row for its date and one each for the
    // festival and activity it has, hence 3 and 2.
    struct Case {
        const char* name;
        nlohmann::json entries;
        double height;
        int rows;
    } cases[] = {
        {"no festival", nlohmann::json::array(), 10, 0},
        {"festival and activity",
         nlohmann::json::array({{{"date", "2015年2月19日"}, {"festival", "春节"}, {"activity", "特惠"}}}), 58, 3},
        {"longer than ten lines", nlohmann::json::array({{{"date", "2015年2月20日"}, {"festival", longText}}}),
         10 + ui::TextMetrics::measure(longText, ui::Font::named("Arial", 14), 190, 0).height, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->beforeMonthChange(calendar, makeCFGregorianDate(2015, 2, 1), c.entries);
        const ui::Rect list = frame.festivalScrollView->frame();
        EXPECT_EQ(list.y(), top);
        EXPECT_DOUBLE_EQ(list.height(), c.height);
        // The exact count also shows that the rows of the preceding case are gone; if they stayed,
        // the last case would have 3 + 2 = 5.
        ASSERT_EQ(frame.festivalScrollView->subviews().size(), static_cast<std::size_t>(c.rows));
        // Under the content when it fits, else pinned to the bottom with the content grown.
        const double body = list.maxY() + 10, h = screen->view()->bounds().height();
        const ui::Rect main = frame.mainScrollView->frame(), bar = frame.confirmView->frame();
        // body is measured inside the main scroll view, so main.y() turns it into a position on
        // the screen's view; 50 is the bar's height.
        if (main.y() + body + 50 <= h) {
            EXPECT_EQ(bar.y(), main.y() + body);
            EXPECT_EQ(frame.mainScrollView->contentSize().height, body);
        } else {
            EXPECT_EQ(bar.y(), h - 50);
            // The content grows by the strip of the scroll view that the pinned bar covers,
            // main.maxY() - (h - 50). For a scroll view ending at the bottom of the screen that is
            // 50 points.
            EXPECT_EQ(frame.mainScrollView->contentSize().height, body + main.maxY() + 50 - h);
        }
    }
    // The list still holds the last case, whose final row is the long text. Its label stops at ten
    // lines although the list took the height measured for the text.
    auto longRow = std::static_pointer_cast<ui::Label>(frame.festivalScrollView->subviews().back());
    EXPECT_EQ(longRow->numberOfLines(), 10);
}

TEST_F(AirlineCalendarTest, AnOffScreenMemoryWarningRebuildsTheScreenWithItsChoices) {
    screen->setIsCalendarLoaded(true);
    screen->setGoDateArray(acFares({13, 14, 16}));
    screen->setSelectedGoDate(makeCFGregorianDate(2015, 2, 13));
    screen->setSelectedReturnDate(makeCFGregorianDate(2015, 2, 14));
    open(true);
    auto cover = std::make_shared<ui::ViewController>();
    host.nav->push(cover, false);
    settle();
    ui::Application::shared().simulateMemoryWarning();
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->calView());
    host.nav->pop(true);
    settle();
    ASSERT_TRUE(screen->calView());
    EXPECT_EQ(goLabel(), "2015-02-13");
    EXPECT_EQ(screen->calView()->canSelDateArray(), acFares({13, 14, 16})) << "the fares are shown again";
    // A tap shows that the rebuilt calendar still reaches the controller: the 16th is past the
    // kept return of the 14th, so the return moves on.
    ASSERT_TRUE(tapDay(16)) << host.driver.lastError();
    EXPECT_EQ(returnLabel(), "2015-02-17");
}
