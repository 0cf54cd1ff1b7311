/*
 * Drives the date picker as the screen that opens it and a person would: it pushes the picker onto
 * a host screen, taps day cells and checks the dates reported back. The fixture sets today to 10
 * February 2015, and the default dates and refused days follow from that. A test usually sets
 * dates, limits or fares, then calls open, then taps and moves the manual clock on, since a choice
 * closes the screen after a delay. Reported dates gather in the opener's list, while day states
 * are read from the grid views on screen. Tests that need a fresh picker replace the one in the
 * fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/refdata/calendar/ZQCalendarViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/support/ScreenHost.h"

namespace {

// Pads month and day, as in 2015-02-09, while cell compares unpadded numbers, as in 2015-2-9, so
// the two forms must not be mixed.
std::string ymd(const CFGregorianDate& d) { return StringUtil::cfGregorianDateToStringYMD(d); }
CFGregorianDate day(int y, int m, int d) { return makeCFGregorianDate(y, m, d); }

// Both callbacks write to one list, a single day as "2015-02-15" and a pair as
// "2015-02-14/2015-02-14". Comparing the list thus checks which callback ran, with which dates and
// how often.
class Opener : public ZQCalendarViewControllerDelegate {
public:
    std::vector<std::string> results;
    void selectDateChanged(const CFGregorianDate& date) override { results.push_back(ymd(date)); }
    void fromDateDidSelected(const CFGregorianDate& from, const CFGregorianDate& to) override {
        results.push_back(ymd(from) + "/" + ymd(to));
    }
};

// The display text is built from the price, so the no-fare price "-1" shows as "¥-1". An empty
// activity leaves the key out instead of storing an empty text.
nlohmann::json fare(const std::string& date, const std::string& price, const std::string& activity = "") {
    nlohmann::json r = {{"date", date}, {"price", price}, {"priceDisplay", "¥" + price}};
    if (!activity.empty()) r["activity"] = activity;
    return r;
}

class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Locale::setTimeZoneId("Asia/Shanghai");
        clock.setWallNow(DeviceCalendar::make(2015, 2, 10, 9, 0, 0));
        InternationalUtil::setUserlanguage("zh-Hans");
        picker->setDelegate(opener);
    }
    void TearDown() override { LunarHelper::clearLoadData(); }

    // What the flight query form does: the loading indicator, the settings, push, refresh.
    void open(int mode, bool roundTrip, bool loaded) {
        // The indicator goes up before the picker exists on screen, and the picker has to take it
        // down. With loaded false it stays up, for 5 seconds at most, unless simple mode is on.
        ProgressIndicator::showDialWithView(host.nav->view());
        picker->setCurDateModeValue(mode);
        picker->setIsWangFanMode(roundTrip);
        picker->setIsCalendarLoaded(loaded);
        host.nav->push(picker, true);
        picker->refreshView();
        host.driver.settle();
    }
    // Searches the grid views now on screen, so the answer depends on the month shown. A day that
    // is not there gives null, which tapDay turns into a test failure.
    std::shared_ptr<ZQCalendarGridView> cell(int y, int m, int d) {
        const std::string want = std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
        for (auto& v : host.driver.findAllByClass("ZQCalendarGridView")) {
            auto c = std::static_pointer_cast<ZQCalendarGridView>(v);
            const auto& cd = *c->calDay();
            if (std::to_string(cd.getYear()) + "-" + std::to_string(cd.getMonth()) + "-" +
                    std::to_string(cd.getDay()) ==
                want)
                return c;
        }
        return nullptr;
    }
    void tapDay(int y, int m, int d) {
        auto c = cell(y, m, d);
        // A failed ASSERT leaves just this helper, and the calling test runs on to its next line.
        ASSERT_TRUE(c);
        ASSERT_TRUE(host.driver.tap(c)) << host.driver.lastError();
    }
    bool loadingShown() {
        // Pending work runs first, so that an indicator about to appear or go is not judged too
        // early.
        host.driver.runUntilIdle();
        return host.driver.find(ProgressIndicator::loadingText()) != nullptr;
    }
    std::string month() { return picker->calView()->calendarHeaderView()->monthLabel()->text(); }

    // Declared first, so the manual clock is in place before the host and picker are built and is
    // destroyed after them.
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<ZQCalendarViewController> picker = std::make_shared<ZQCalendarViewController>();
};

TEST_F(DatePickerTest, OneWayDefaultsToTomorrowAndReportsOneChoice) {
    open(1, false, true);
    EXPECT_EQ(ymd(picker->selectedGoDate()), "2015-02-11");
    // A return date is set even in one-way mode, one day after the departure.
    EXPECT_EQ(ymd(picker->selectedReturnDate()), "2015-02-12");
    EXPECT_EQ(cell(2015, 2, 11)->title(), "出发");
    EXPECT_EQ(cell(2015, 2, 10)->title(), "今天");
    EXPECT_EQ(cell(2015, 2, 9)->dayStauts(), 0);
    // Two quick taps before the screen closes: one result, the first day.
    host.driver.setAutoSettle(false);
    // With automatic settling off, the screen is not run to rest between the taps, so the second
    // one comes while the first choice is still waiting to close the picker.
    tapDay(2015, 2, 15);
    tapDay(2015, 2, 16);
    host.driver.advance(0.6);
    host.driver.settle();
    EXPECT_EQ(opener->results, std::vector<std::string>{"2015-02-15"});
    EXPECT_NE(host.nav->topViewController(), picker);
}

// A person picks a day by touching its number.
TEST_F(DatePickerTest, ADayIsPickedByTouchingItsNumber) {
    open(1, false, true);
    // Finds the cell by its text, unlike tapDay. The number 22 belongs to one day here: days of
    // January or March filling up February's weeks would have numbers near the month's end or its
    // start.
    ASSERT_TRUE(host.driver.tap("22")) << host.driver.lastError() << host.driver.dump();
    host.driver.advance(0.6);
    host.driver.settle();
    EXPECT_EQ(opener->results, std::vector<std::string>{"2015-02-22"});
}

TEST_F(DatePickerTest, SimpleModeKeepsToItsLimits) {
    picker->setIsSimpleMode(true);
    picker->setSelectedGoDate(day(2015, 2, 14));
    picker->setDatumDate(day(2015, 2, 12));
    picker->setDatumEndDate(day(2015, 2, 20));
    open(2, true, false); // simple mode ignores the fare settings
    struct Case {
        // Both limits are inclusive: the 12th and the 20th give 3. The chosen 14th gives 4, a day
        // before the start gives 0, and one after the end gives 1.
        int d, status;
    } cases[] = {{11, 0}, {12, 3}, {14, 4}, {20, 3}, {21, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(cell(2015, 2, c.d)->dayStauts(), c.status);
    }
    EXPECT_FALSE(loadingShown());
    host.driver.tap(host.driver.findById("nextMonth"));
    EXPECT_EQ(month(), "2015年2月");
    // The picker was opened for a round trip, yet one tap reports a single date and no pair, so
    // simple mode overrides that setting too.
    tapDay(2015, 2, 18);
    host.driver.advance(0.6);
    host.driver.settle();
    EXPECT_EQ(opener->results, std::vector<std::string>{"2015-02-18"});
}

TEST_F(DatePickerTest, FaresDecideWhichDaysCanBeTapped) {
    picker->setGoDateArray({fare("2015-02-15", "-1"), fare("2015-02-16", "680", "春运特惠"), fare("2015-03-20", "500")});
    open(1, false, true);
    struct Case {
        // A record alone does not open a day: the 15th has one, but its price "-1" gives 1, the
        // same as the 17th, which has none. The 11th has no fare either, but as the default
        // departure it gives 2.
        int d, status;
        const char* subtitle;
    } cases[] = {{15, 1, "¥-1"}, {16, 3, "¥680"}, {17, 1, ""}, {11, 2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        auto grid = cell(2015, 2, c.d);
        EXPECT_EQ(grid->dayStauts(), c.status);
        EXPECT_EQ(grid->subTitle().value_or(""), c.subtitle);
    }
    ASSERT_TRUE(host.driver.find("春运特惠")) << "the activity is listed under the grid";
    host.driver.tap(cell(2015, 2, 15));
    host.driver.advance(1);
    EXPECT_TRUE(opener->results.empty());
    // Before the current month is refused; the next month follows the last fare date.
    host.driver.tap(host.driver.findById("previousMonth"));
    EXPECT_EQ(month(), "2015年2月");
    // The last fare is on 20 March, so March can be reached and April, tried below, cannot.
    ASSERT_TRUE(host.driver.tap(host.driver.findById("nextMonth")));
    EXPECT_EQ(month(), "2015年3月");
    EXPECT_FALSE(loadingShown());
    host.driver.tap(host.driver.findById("nextMonth"));
    EXPECT_EQ(month(), "2015年3月");
}

TEST_F(DatePickerTest, RoundTripMovesTheReturnAfterALaterDeparture) {
    struct Case {
        nlohmann::json returnFares;
        const char* expectedReturn;
    } cases[] = {
        {nlohmann::json::array({fare("2015-02-18", "-1"), fare("2015-02-20", "300"), fare("2015-02-25", "200")}),
         "2015-02-20"},
        {nlohmann::json::array(), "2015-02-17"},
    };
    // A choice moves the dates and the mode, so each case starts with a new picker, after the old
    // one has been popped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedReturn);
        host.nav->popToRoot(false);
        picker = std::make_shared<ZQCalendarViewController>();
        picker->setDelegate(opener);
        picker->setSelectedGoDate(day(2015, 2, 12));
        picker->setSelectedReturnDate(day(2015, 2, 14));
        picker->setReturnDateArray(c.returnFares);
        open(1, true, true);
        EXPECT_EQ(cell(2015, 2, 12)->title(), "出发");
        EXPECT_EQ(cell(2015, 2, 14)->title(), "返程");
        tapDay(2015, 2, 16);
        EXPECT_EQ(ymd(picker->selectedGoDate()), "2015-02-16");
        // The 16th lies after the old return on the 14th, so the return must move. The first case
        // skips the 18th, priced "-1", and takes the 20th, although the 25th is cheaper. Without
        // return fares it becomes the day after departure, the 17th.
        EXPECT_EQ(ymd(picker->selectedReturnDate()), c.expectedReturn);
        // Choosing the departure switches the mode from 1 to 2, and from then on the departure,
        // not today, is the earliest day offered.
        EXPECT_EQ(picker->curDateModeValue(), 2);
        EXPECT_EQ(cell(2015, 2, 15)->dayStauts(), 0); // before the departure
        // The first ten bytes are the date, which is plain ASCII; whatever the label shows after
        // it is not compared.
        EXPECT_EQ(picker->returnDateLabel()->text().substr(0, 10), c.expectedReturn);
    }
}

TEST_F(DatePickerTest, RoundTripOnOneDayShowsOneCellAndConfirms) {
    picker->setSelectedGoDate(day(2015, 2, 14));
    picker->setSelectedReturnDate(day(2015, 2, 14));
    open(1, true, true);
    EXPECT_EQ(cell(2015, 2, 14)->title(), "往返");
    // The combined title must replace the separate departure and return titles, so no cell may
    // still carry one of them.
    for (auto& v : host.driver.findAllByClass("ZQCalendarGridView")) {
        const auto& title = std::static_pointer_cast<ZQCalendarGridView>(v)->title();
        EXPECT_TRUE(title != "出发" && title != "返程") << title;
    }
    ASSERT_TRUE(host.driver.tap("确认")) << host.driver.lastError();
    EXPECT_EQ(opener->results, std::vector<std::string>{"2015-02-14/2015-02-14"});
}

TEST_F(DatePickerTest, ConfirmRefusesMissingOrReversedDates) {
    struct Case {
        CFGregorianDate go, back;
        const char* alert;
    } cases[] = {
        {CFGregorianDate{}, day(2015, 2, 14), "请选择出发日期"},
        {day(2015, 2, 14), CFGregorianDate{}, "请选择返程日期"},
        {day(2015, 2, 16), day(2015, 2, 14), "请选择不早于出发日期的返程日期"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        host.nav->popToRoot(false);
        picker = std::make_shared<ZQCalendarViewController>();
        picker->setDelegate(opener);
        open(1, true, true);
        // Empty dates have to be set after open, because a picker opened without dates fills in 11
        // and 12 February and no alert would come.
        picker->setSelectedGoDate(c.go); // the opener may set the dates right after pushing
        picker->setSelectedReturnDate(c.back);
        ASSERT_TRUE(host.driver.tap("确认")) << host.driver.lastError();
        host.driver.settle();
        auto alert = ui::Application::shared().visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), c.alert);
        // Closes the alert, so the next round cannot mistake it for its own. The picker stays on
        // top with nothing reported, leaving the person free to correct the dates.
        ASSERT_TRUE(host.driver.tapAlertButton(0)) << host.driver.lastError();
        EXPECT_EQ(host.nav->topViewController(), picker);
        EXPECT_TRUE(opener->results.empty());
    }
}

TEST_F(DatePickerTest, FaresArriveLaterOrNeverAndNotAfterClosing) {
    open(1, false, false);
    EXPECT_TRUE(loadingShown());
    host.driver.advance(5);
    EXPECT_FALSE(loadingShown()) << "the indicator goes away when no fares come";

    // The empty return list is written as array() because empty braces would make a JSON null. The
    // fares are posted after the indicator has given up, and must still be taken.
    nlohmann::json fares = {{"GoDateData", {fare("2015-02-16", "680")}}, {"BackDateData", nlohmann::json::array()}};
    foundation::NotificationCenter::defaultCenter().post(ZQCalendarViewController::kFaresNotification, nullptr,
                                                         fares);
    host.driver.settle();
    EXPECT_EQ(cell(2015, 2, 16)->subTitle().value_or(""), "¥680");
    EXPECT_EQ(cell(2015, 2, 17)->dayStauts(), 1);

    // A second picker closed before its fares come: they change nothing.
    host.nav->popToRoot(false);
    picker = std::make_shared<ZQCalendarViewController>();
    open(1, false, false);
    ASSERT_TRUE(host.driver.back()) << host.driver.lastError();
    foundation::NotificationCenter::defaultCenter().post(ZQCalendarViewController::kFaresNotification, nullptr,
                                                         fares);
    host.nav->push(picker, false);
    picker->refreshView(); // redraws with whatever fares the picker holds
    host.driver.settle();
    // No subtitle and state 3 on the 17th show that the picker holds no fares; with them the 17th
    // would give 1, as above.
    EXPECT_EQ(cell(2015, 2, 16)->subTitle().value_or(""), "");
    EXPECT_EQ(cell(2015, 2, 17)->dayStauts(), 3);
    // Shown again, it hears the fares.
    foundation::NotificationCenter::defaultCenter().post(ZQCalendarViewController::kFaresNotification, nullptr,
                                                         fares);
    host.driver.settle();
    EXPECT_EQ(cell(2015, 2, 16)->subTitle().value_or(""), "¥680");
}

} // namespace

TEST_F(DatePickerTest, AnOffScreenMemoryWarningRebuildsThePickerWithItsChoice) {
    picker->setSelectedGoDate(day(2015, 2, 14));
    open(1, false, true);
    // Covers the picker with an empty screen, as the memory warning is to drop the view of a
    // controller that is not showing.
    host.nav->push(std::make_shared<ui::ViewController>(), false);
    host.driver.settle();
    ui::Application::shared().simulateMemoryWarning();
    EXPECT_FALSE(picker->isViewLoaded());
    EXPECT_FALSE(picker->calView());
    host.nav->pop(true);
    host.driver.settle();
    ASSERT_TRUE(picker->calView());
    // The cells are new after the rebuild, so the title can come only from the departure date that
    // the controller kept while its view was gone.
    EXPECT_EQ(cell(2015, 2, 14)->title(), "出发");
    // Offered to the month view, which draws its own header.
    auto header = picker->headerViewForCalendarView(*picker->calView());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->className(), "ZQCalendarViewHeaderView");
}
