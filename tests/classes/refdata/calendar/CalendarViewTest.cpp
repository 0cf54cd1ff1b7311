/*
 * Draws the month view in a hosted window and checks its grid, its taps and swipes, and its date
 * limits. A recording delegate takes part in the drawing: the view asks it to mark the cells,
 * reports choices and messages to it, and asks its leave to change month. Tests set the delegate's
 * answers first, then draw a month with a date, and find cells again by their day, since a redraw
 * changes what is on screen. The manual clock fixes today, on which the default limits rest, and
 * also times the held touches.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/refdata/calendar/ZQCalendarView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"
#include "tests/support/ScreenHost.h"

namespace {

// Numbers are not padded, so the delegate's maps need keys such as 2015-2-1; 2015-02-01 would
// match no cell.
std::string ymd(const ZQCalDay& d) {
    return std::to_string(d.getYear()) + "-" + std::to_string(d.getMonth()) + "-" + std::to_string(d.getDay());
}

// Marks each day with the status the test gives it (3, tappable, by default; 4 for the chosen
// day) and records what the month view tells it.
class Recorder : public ZQCalendarViewDelegate {
public:
    std::map<std::string, int> status;          // "y-m-d" -> status
    std::map<std::string, std::string> notes;   // "y-m-d" -> activity text
    bool allowPrevious = true, allowNext = true;
    std::vector<std::string> selected, edited;
    Messages lastMessages;

    void configGridView(ZQCalendarView& view, ZQCalendarGridView& grid) override {
        auto& day = grid.calDay();
        const std::string key = ymd(*day);
        // The text goes onto the day object the cell holds, from which the view can later collect
        // its messages.
        if (auto it = notes.find(key); it != notes.end()) day->setMessage(it->second);
        auto it = status.find(key);
        // A status given by the test wins even over the chosen day. Without one, the chosen day
        // gets 4 and other days 3.
        grid.setDayStauts(it != status.end() ? it->second : day->isEqualToDay(&view.selectedDay()) ? 4 : 3);
    }
    void editGridView(ZQCalendarGridView& grid, const ZQCalDay& chosen) override {
        edited.push_back(ymd(*grid.calDay()));
        // Status 2 stays as it is, while another cell passed in becomes 4 or 3, even if the test
        // had first given it 0 or 1.
        if (grid.dayStauts() != 2) grid.setDayStauts(grid.calDay()->isEqualToDay(&chosen) ? 4 : 3);
    }
    void calendarViewDidSelectDay(ZQCalendarView&, const ZQCalDay& day) override { selected.push_back(ymd(day)); }
    void calendarDidDraw(const Messages& m) override { lastMessages = m; }
    bool shouldShowPreMonth(ZQCalendarView&) override { return allowPrevious; }
    bool shouldShowNextMonth(ZQCalendarView&) override { return allowNext; }
};

class CalendarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Locale::setTimeZoneId("Asia/Shanghai");
        clock.setWallNow(DeviceCalendar::make(2015, 2, 10, 9, 0, 0));
        InternationalUtil::setUserlanguage("zh-Hans");
        calendar = ZQCalendarView::viewFromNib();
        calendar->setDelegate(recorder);
        calendar->setFrame({3, 80, 314, 305}); // below the navigation bar
        host.nav->topViewController()->view()->addSubview(calendar);
        host.driver.settle();
    }
    void TearDown() override { LunarHelper::clearLoadData(); }

    // Setting the date also makes that day the chosen one: after show(2015, 2, 10) the cell of the
    // 10th has status 4.
    void show(int y, int m, int d) {
        calendar->setDate(DeviceCalendar::make(y, m, d, 12, 0, 0));
        host.driver.settle();
    }
    std::vector<std::shared_ptr<ZQCalendarGridView>> cells() {
        std::vector<std::shared_ptr<ZQCalendarGridView>> out;
        for (auto& v : host.driver.findAllByClass("ZQCalendarGridView"))
            out.push_back(std::static_pointer_cast<ZQCalendarGridView>(v));
        return out;
    }
    // Looks among the cells on screen now, including those of neighbouring months that fill the
    // grid, and gives null for a day not drawn.
    std::shared_ptr<ZQCalendarGridView> cell(const std::string& day) {
        for (auto& c : cells())
            if (ymd(*c->calDay()) == day) return c;
        return nullptr;
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test's later
    // checks still run.
    void tapDay(const std::string& day) {
        auto c = cell(day);
        ASSERT_TRUE(c) << day;
        ASSERT_TRUE(host.driver.tap(c)) << host.driver.lastError();
    }
    std::string title() { return calendar->calendarHeaderView()->monthLabel()->text(); }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<ZQCalendarView> calendar;
};

TEST_F(CalendarViewTest, MonthsFillRowsSundayFirst) {
    // Rows are filled up with neighbouring days. August 2015 starts on a Saturday, so 6 days of
    // July, 31 of August and 5 of September make 42 cells in 6 rows. February 2015 fits 4 rows
    // exactly and needs no extra days.
    struct Case {
        int y, m, rows;
        const char* topLeft;  // the day in row 0, column 0
        const char* last;     // the day in the last row's Saturday column
        std::size_t cells;
        const char* title;
    } cases[] = {
        {2015, 2, 4, "2015-2-1", "2015-2-28", 28, "2015年2月"}, // starts on a Sunday, ends on a Saturday
        {2015, 8, 6, "2015-7-26", "2015-9-5", 42, "2015年8月"},
        {2014, 5, 5, "2014-4-27", "2014-5-31", 35, "2014年5月"},
        {2016, 2, 5, "2016-1-31", "2016-3-5", 35, "2016年2月"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        show(c.y, c.m, 1);
        EXPECT_EQ(calendar->getRows(), c.rows);
        EXPECT_EQ(cells().size(), c.cells);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(ymd(*calendar->getGridViewAtRow(0, 0)->calDay()), c.topLeft);
        EXPECT_EQ(ymd(*calendar->getGridViewAtRow(c.rows - 1, 6)->calDay()), c.last);
        for (auto& grid : cells()) {
            // Weekdays run from Sunday as 1, so Saturday, 7, lands in column 6. Cells lie 45
            // points apart across and 41 down, which puts the last cell of a six-row month at 270,
            // 205.
            EXPECT_EQ(grid->column(), static_cast<unsigned>(grid->calDay()->getWeekDay() - 1));
            EXPECT_EQ(grid->frame().x(), grid->column() * 45.0);
            EXPECT_EQ(grid->frame().y(), grid->row() * 41.0);
        }
    }
    EXPECT_EQ(calendar->weekHintView()->viewWithTag(1)->visibleText(), "日");
}

TEST_F(CalendarViewTest, MessagesFollowTheCellOrder) {
    recorder->notes = {{"2015-7-27", "a"}, {"2015-7-31", "b"}, {"2015-8-15", "c"}, {"2015-9-2", "d"}};
    show(2015, 8, 1);
    std::vector<std::string> activities;
    // Entries without an activity are passed over, since at() would throw on them. The expected
    // order has 31 July before 27 July: the leading days come from the month's end backwards, then
    // August and September run forwards.
    for (const auto& m : recorder->lastMessages)
        if (m.count("activity")) activities.push_back(m.at("date") + " " + m.at("activity"));
    EXPECT_EQ(activities, (std::vector<std::string>{"2015年7月31日 b", "2015年7月27日 a", "2015年8月15日 c",
                                                    "2015年9月2日 d"}));
}

TEST_F(CalendarViewTest, TapsChooseOnlyTappableDays) {
    recorder->status = {{"2015-2-12", 1}, {"2015-2-13", 0}, {"2015-2-14", 2}};
    show(2015, 2, 10);
    EXPECT_EQ(cell("2015-2-10")->dayStauts(), 4);
    for (const char* refused : {"2015-2-12", "2015-2-13", "2015-2-14"}) {
        SCOPED_TRACE(refused);
        // The result of the tap is ignored on purpose; what counts is that the delegate hears of
        // no choice for status 1, 0 or 2.
        host.driver.tap(cell(refused));
        EXPECT_TRUE(recorder->selected.empty());
    }
    tapDay("2015-2-20");
    EXPECT_EQ(recorder->selected, std::vector<std::string>{"2015-2-20"});
    EXPECT_EQ(ymd(calendar->selectedDay()), "2015-2-20");
    EXPECT_EQ(cell("2015-2-20")->dayStauts(), 4);
    EXPECT_EQ(cell("2015-2-10")->dayStauts(), 3);
    // The chosen day again: the delegate hears of it, nothing is re-marked.
    recorder->edited.clear();
    tapDay("2015-2-20");
    EXPECT_EQ(recorder->selected.size(), 2u);
    EXPECT_TRUE(recorder->edited.empty());
    EXPECT_EQ(cell("2015-2-20")->backgroundColor(), ui::Color::rgb(252, 128, 30));
    EXPECT_EQ(cell("2015-2-10")->backgroundColor(), ui::Color::rgb(109, 163, 213));
}

TEST_F(CalendarViewTest, MonthChangesByHeaderAndSwipeKeepTheChosenDay) {
    show(2015, 2, 10);
    tapDay("2015-2-20");
    ASSERT_TRUE(host.driver.tap(host.driver.findById("nextMonth"))) << host.driver.lastError();
    EXPECT_EQ(title(), "2015年3月");
    ASSERT_TRUE(host.driver.swipe(calendar->gridScrollView(), ui::SwipeLeft)) << host.driver.lastError();
    EXPECT_EQ(title(), "2015年4月");
    ASSERT_TRUE(host.driver.swipe(calendar->gridScrollView(), ui::SwipeRight)) << host.driver.lastError();
    ASSERT_TRUE(host.driver.tap(host.driver.findById("previousMonth"))) << host.driver.lastError();
    EXPECT_EQ(title(), "2015年2月");
    EXPECT_EQ(ymd(calendar->selectedDay()), "2015-2-20");
    // The month was drawn anew on the way back, so the 4 comes from the delegate comparing each
    // cell with the selected day the view kept.
    EXPECT_EQ(cell("2015-2-20")->dayStauts(), 4);

    recorder->allowPrevious = false;
    // Swipe and header button are both tried, as either could change the month without asking the
    // delegate.
    host.driver.swipe(calendar->gridScrollView(), ui::SwipeRight);
    host.driver.tap(host.driver.findById("previousMonth"));
    recorder->allowNext = false;
    host.driver.swipe(calendar->gridScrollView(), ui::SwipeLeft);
    EXPECT_EQ(title(), "2015年2月");
}

TEST_F(CalendarViewTest, ASwipeHeldTwoSecondsDoesNotChangeMonth) {
    show(2015, 2, 10);
    auto grid = calendar->gridScrollView();
    // The point is converted to window coordinates, in which the touches are sent. One conversion
    // serves the three cases, as the calendar does not move.
    const ui::Point a = grid->convertPointTo({200, 60}, nullptr);
    struct Case {
        double held;
        const char* title;
    } cases[] = {{2.5, "2015年2月"}, {2.0, "2015年2月"}, {1.5, "2015年3月"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        show(2015, 2, 10);
        ASSERT_TRUE(host.window->sendTouch(ui::TouchPhase::Began, a));
        // The time passes between touching down and the first move, so the finger rests before it
        // slides. Exactly 2 seconds is already too long, while 1.5 still turns the page.
        clock.advance(c.held);
        for (int dx = 10; dx <= 80; dx += 10) host.window->sendTouch(ui::TouchPhase::Moved, {a.x - dx, a.y});
        host.window->sendTouch(ui::TouchPhase::Ended, {a.x - 80, a.y});
        host.driver.settle();
        EXPECT_EQ(title(), c.title);
    }
}

TEST_F(CalendarViewTest, LimitsAndMonthComparisons) {
    show(2015, 2, 10);
    // Default limits: today and 90 days on.
    EXPECT_TRUE(calendar->isEarlyerMinimumDay(ZQCalDay(2015, 2, 9)));
    EXPECT_FALSE(calendar->isEarlyerMinimumDay(ZQCalDay(2015, 2, 10)));
    EXPECT_FALSE(calendar->isAfterMaximumDay(ZQCalDay(2015, 5, 11)));
    EXPECT_TRUE(calendar->isAfterMaximumDay(ZQCalDay(2015, 5, 12)));
    EXPECT_TRUE(calendar->isPreMonthEarlyerThanCurrentMonth());
    EXPECT_FALSE(calendar->isNextMonthAfterMaximumMonth());
    show(2015, 5, 1);
    EXPECT_FALSE(calendar->isPreMonthEarlyerThanCurrentMonth());
    EXPECT_TRUE(calendar->isNextMonthAfterMaximumMonth());
    // The next month from May is June, which is after May but not after June itself.
    EXPECT_TRUE(calendar->isNextMonthAfterSpecialMonth(2015, 5));
    EXPECT_FALSE(calendar->isNextMonthAfterSpecialMonth(2015, 6));
    // Without a maximum there is no upper bound, so neither the month nor a day in 2030 counts as
    // too late.
    calendar->setMaximumDate(std::nullopt);
    EXPECT_FALSE(calendar->isNextMonthAfterMaximumMonth());
    EXPECT_FALSE(calendar->isAfterMaximumDay(ZQCalDay(2030, 1, 1)));
}

} // namespace
