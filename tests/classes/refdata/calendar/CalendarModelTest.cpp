/*
 * Checks the calendar's date arithmetic, its day and month objects and the festival lookup against
 * tables of known dates. The tests share a fixture that fixes the time zone, sets a manual clock
 * to the morning of 15 June 2014 and empties the cached data, so whatever depends on today or on
 * loaded tables starts from a known state. Months are built from numbers or from an instant and
 * hand out their days, which are then compared, stepped and asked for weekday and festival.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/refdata/calendar/CalendarDataCacheUtil.h"
#include "classes/refdata/calendar/CalendarDateUtil.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/refdata/calendar/ZQCalDay.h"
#include "classes/refdata/calendar/ZQCalMonth.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"

namespace {

class CalendarModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Locale::setTimeZoneId("Asia/Shanghai");
        LunarHelper::clearLoadData();
        CalendarDataCacheUtil::clearData();
        clock_.setWallNow(DeviceCalendar::make(2014, 6, 15, 9, 0, 0));
    }
    void TearDown() override { LunarHelper::clearLoadData(); }

    foundation::ScopedManualClock clock_;
};

TEST_F(CalendarModelTest, MonthLengthsAndLeapYears) {
    // The rows give the month before the year, as ZQCalMonth takes them, while ZQCalDay takes the
    // year first. 1900 is no leap year, being divisible by 100 but not by 400; 2000 is one. Months
    // 0 and 13 yield 0 days, and no month object is built for them.
    struct Case {
        int month, year, days;
    } cases[] = {
        {2, 2000, 29}, {2, 2012, 29}, {2, 1900, 28}, {2, 2013, 28}, {2, 2016, 29}, {1, 2014, 31},
        {4, 2014, 30}, {12, 2014, 31}, {9, 2015, 30}, {0, 2014, 0},  {13, 2014, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(CalendarDateUtil::numberOfDaysInMonth(c.month, c.year), c.days);
        if (c.days > 0) {
            ZQCalMonth month(c.month, c.year);
            ASSERT_EQ(month.days(), c.days);
            EXPECT_EQ(month.lastDay().getDay(), c.days);
            EXPECT_TRUE(month.lastDay().isLastDay());
            EXPECT_TRUE(month.firstDay().isFirstDay());
            for (int d = 1; d <= month.days(); ++d) EXPECT_EQ(month.calDayAtDay(d)->getDay(), d);
            // Days count from 1, so both 0 and the number after the last day give null and not a
            // neighbouring month's day.
            EXPECT_EQ(month.calDayAtDay(0), nullptr);
            EXPECT_EQ(month.calDayAtDay(c.days + 1), nullptr);
        }
    }
    EXPECT_EQ(CalendarDateUtil::numberOfDaysInMonth(2), 28); // today is in 2014
}

TEST_F(CalendarModelTest, WeekdaysOfFirstDays) {
    // Two numberings are in play: weekDay runs from Sunday as 1 to Saturday as 7, meaningful from
    // Monday as 1 to Sunday as 7. A Sunday is therefore 1 and 7, a Monday 2 and 1.
    struct Case {
        int year, month, weekDay, meaningful;
        const char* name;
    } cases[] = {
        {2015, 2, 1, 7, "Sunday"},  {2015, 8, 7, 6, "Saturday"}, {2014, 12, 2, 1, "Monday"},
        {2015, 1, 5, 4, "Thurday"}, {2014, 5, 5, 4, "Thurday"},  {2015, 4, 4, 3, "Wednesday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        const ZQCalDay first = ZQCalMonth(c.month, c.year).firstDay();
        EXPECT_EQ(first.getWeekDay(), c.weekDay);
        EXPECT_EQ(first.getMeaningfulWeekDay(), c.meaningful);
        EXPECT_EQ(first.getWeekDayName(), c.name);
    }
    EXPECT_EQ(ZQCalDay(2015, 2, 1).description(), "year:2015 month:2 day:1 week:7 Sunday");
}

TEST_F(CalendarModelTest, MonthStepsCrossTheYear) {
    const ZQCalMonth december(12, 2014, 20);
    EXPECT_EQ(december.today().getDay(), 20);
    const ZQCalMonth january = december.nextMonth();
    EXPECT_EQ(january.getYear(), 2015);
    EXPECT_EQ(january.getMonth(), 1);
    // The 20 given to December is not carried over: a month reached by stepping has its first day
    // as today.
    EXPECT_EQ(january.today().getDay(), 1);
    const ZQCalMonth back = january.previousMonth();
    EXPECT_EQ(back.getYear(), 2014);
    EXPECT_EQ(back.getMonth(), 12);
    EXPECT_EQ(back.description(), "year:2014 month:12 number of days in month:31");
    EXPECT_EQ(ZQCalMonth::initWithMonth(3).getYear(), 2014);
}

TEST_F(CalendarModelTest, EveningInstantAndMidnightDayAreTheSameDay) {
    const auto evening = DeviceCalendar::make(2014, 6, 20, 23, 30, 0);
    const ZQCalDay late(evening);
    // The day keeps the exact instant it was made from, yet the comparisons below look at the
    // calendar day alone, so 23:30 equals midnight of the 20th.
    EXPECT_EQ(late.date(), evening);
    const ZQCalMonth june(evening);
    const ZQCalDay& midnight = *june.calDayAtDay(20);
    EXPECT_EQ(midnight.date(), DeviceCalendar::make(2014, 6, 20));
    EXPECT_EQ(late.compare(midnight), 0);
    EXPECT_TRUE(late.isEqualToDay(&midnight));
    EXPECT_FALSE(late.isEqualToDay(nullptr));
    EXPECT_EQ(late.compare(*june.calDayAtDay(21)), -1);
    // 31 May has the higher day number and 31 December 2013 the higher month as well, yet both are
    // earlier. The year has to decide before the month, and the month before the day.
    EXPECT_EQ(late.compare(ZQCalDay(2014, 5, 31)), 1);
    EXPECT_EQ(late.compare(ZQCalDay(2013, 12, 31)), 1);
    EXPECT_TRUE(late.nextDay().isEqualToDay(june.calDayAtDay(21)));
    EXPECT_TRUE(ZQCalDay(2015, 1, 1).previousDay().isEqualToDay(std::optional(ZQCalDay(2014, 12, 31))));
}

TEST_F(CalendarModelTest, TodayFollowsTheClock) {
    EXPECT_EQ(CalendarDateUtil::getCurrentYear(), 2014);
    EXPECT_EQ(CalendarDateUtil::getCurrentMonth(), 6);
    EXPECT_EQ(CalendarDateUtil::getCurrentDay(), 15);
    EXPECT_TRUE(ZQCalDay(2014, 6, 15).isToday());
    EXPECT_FALSE(ZQCalDay(2014, 6, 16).isToday());
    // The interval counts days, so 2 gives 48 hours; the difference is exact because the manual
    // clock stands still between the two calls.
    EXPECT_EQ(CalendarDateUtil::dateSinceNowWithInterval(2) - DeviceCalendar::now(), std::chrono::hours(48));
    // One second into the new year is enough to change the answer, so today has to be read from
    // the clock and not remembered.
    clock_.setWallNow(DeviceCalendar::make(2015, 1, 1, 0, 0, 1));
    EXPECT_TRUE(ZQCalDay(2015, 1, 1).isToday());
}

TEST_F(CalendarModelTest, FestivalOfADay) {
    struct Case {
        int y, m, d;
        const char* festival;
    } cases[] = {
        {2015, 2, 19, "春节"},
        {2020, 10, 1, "中秋节"}, // also the national day: the lunar festival ranks higher
        {2014, 10, 1, "国庆节"},
        {2014, 6, 16, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        ZQCalDay day(c.y, c.m, c.d);
        EXPECT_EQ(day.festival(), c.festival);
        EXPECT_EQ(day.isFestivalDay(), *c.festival != '\0');
        EXPECT_FALSE(day.message().has_value());
    }
    EXPECT_TRUE(LunarHelper::isFestivalLoaded()); // the first day loaded the tables
}

} // namespace
