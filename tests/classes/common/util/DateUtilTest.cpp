/*
 * Checks the date helpers: conversion between text, record and instant, calendar validity,
 * differences, labels relative to today, and day arithmetic. The tests share a fixture that sets
 * the zone to Shanghai and clears the LunarHelper data before the body runs. A test whose result
 * depends on the current day first calls setToday, which moves the fixture's manual clock.
 * Expected values sit mostly at month ends, leap days and year boundaries, where day counting
 * tends to go wrong.
 */
#include <gtest/gtest.h>

#include "classes/common/DateUtil.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/StringUtil.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"

namespace {

CFGregorianDate ymd(int y, int m, int d) { return makeCFGregorianDate(y, m, d); }

class DateUtilTest : public ::testing::Test {
protected:
    // The zone has to be set for each test, because TearDown clears only the lunar data. The
    // daylight-saving test switches to New York and leaves it so; without this line a test that
    // runs after it would read its dates there.
    void SetUp() override {
        foundation::Locale::setTimeZoneId("Asia/Shanghai");
        LunarHelper::clearLoadData();
    }
    void TearDown() override { LunarHelper::clearLoadData(); }
    // The clock stands at half past the given hour, never at midnight, so a helper that keeps the
    // time of day shows it in its result.
    void setToday(int y, int m, int d, int hour = 9) {
        clock_.setWallNow(DeviceCalendar::make(y, m, d, hour, 30, 0));
    }
    // As a member it exists before SetUp and outlives TearDown, so the whole test body runs on the
    // manual clock.
    foundation::ScopedManualClock clock_;
};

TEST_F(DateUtilTest, DateTextForms) {
    EXPECT_EQ(StringUtil::getYYYYMMDDDateString("2014-05-01"), "20140501");
    // This text has ten characters, as many as a well-formed date, so a check of the length alone
    // would let it through.
    EXPECT_EQ(StringUtil::getYYYYMMDDDateString("2014-0501x"), "");
    EXPECT_EQ(StringUtil::getYYYYMMDDDateString("20140501"), "");
    EXPECT_EQ(StringUtil::getYYYYMMDDDateStringHengXian("20140501"), "2014-05-01");
    // With seven digits the text comes back unchanged, whereas getYYYYMMDDDateString above answers
    // unfit input with an empty text.
    EXPECT_EQ(StringUtil::getYYYYMMDDDateStringHengXian("2014051"), "2014051");
    EXPECT_EQ(StringUtil::getYYYY_MM_DDDateString("20140501"), "2014_05_01");
    // A day converts to its last second, 23:59:59, not to midnight. Comparisons against this value
    // therefore include the whole day.
    auto end = StringUtil::convertStringToDate("20140501");
    ASSERT_TRUE(end);
    EXPECT_EQ(DeviceCalendar::format(*end, "yyyy-MM-dd HH:mm:ss"), "2014-05-01 23:59:59");
    EXPECT_FALSE(StringUtil::convertDateToString("2014-05"));
}

// The eight-character cases have the right length, so what decides is whether the day exists: 2016
// is a leap year and has a 29 February, 2015 does not, and April ends at 30.
TEST_F(DateUtilTest, RealCalendarDays) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"20140230", false}, {"20141301", false}, {"20160229", true}, {"20150229", false},
                 {"20140431", false}, {"20141231", true},  {"2014123", false},  {"abcdefgh", false}};
    for (const auto& c : cases) EXPECT_EQ(StringUtil::verdictDateCriterion(c.text), c.valid) << c.text;
    EXPECT_TRUE(DateUtil::isCFDateValidForYMD(ymd(2016, 2, 29)));
    EXPECT_FALSE(DateUtil::isCFDateValidForYMD(ymd(2014, 2, 29)));
    EXPECT_FALSE(DateUtil::isCFDateValidForYMD(ymd(2014, 13, 1)));
}

TEST_F(DateUtilTest, DifferencesAndComparisons) {
    // The result is the second date minus the first, in days: 31 January to 1 February gives 1,
    // and swapping the order turns the sign. Dashed and undashed texts may be mixed, as two lines
    // below.
    EXPECT_EQ(StringUtil::compareDayDiffer("20140131", "20140201"), 1);
    EXPECT_EQ(StringUtil::compareDayDiffer("2014-03-01", "2014-02-28"), -1);
    EXPECT_EQ(StringUtil::compareDayDiffer("20141231", "2015-01-01"), 1);
    // Only completed years count. From 2000-03-01 the fourteenth year is complete on 2014-03-01,
    // so one day earlier the answer is still 13.
    EXPECT_EQ(StringUtil::compareYearDiffer("20000301", "20140228"), 13);
    EXPECT_EQ(StringUtil::compareYearDiffer("20000229", "20140301"), 14);
    EXPECT_EQ(DateUtil::compareOneCFDate(ymd(2014, 5, 2), ymd(2014, 5, 1)), 1);
    EXPECT_EQ(DateUtil::compareOneCFDate(ymd(2013, 12, 31), ymd(2014, 1, 1)), -1);
    EXPECT_EQ(DateUtil::compareOneCFDate(ymd(2014, 5, 1), ymd(2014, 5, 1)), 0);
    EXPECT_EQ(DateUtil::compareOneDate("2014-05-01", "2014-05-02"), -1);
    EXPECT_EQ(DateUtil::compareOneDate("2014-05-02", "2014-05-01"), 1);
    EXPECT_EQ(DateUtil::compareOneDate("2014-05-01", "2014-05-01"), 0);
    // A text that is no date sorts before a real one, on whichever side it stands: empty on the
    // left gives -1, "bad" on the right gives 1.
    EXPECT_EQ(DateUtil::compareOneDate("", "2014-05-01"), -1);
    EXPECT_EQ(DateUtil::compareOneDate("2014-05-01", "bad"), 1);
}

// The relative-day label follows the calendar year, also across the year boundary.
TEST_F(DateUtilTest, RelativeDayLabels) {
    // The three numbers are today and the text is the date to be labelled. Labels reach two days
    // either way; at three days, as from 2014-12-28 to 2014-12-31, the label is empty, and so it
    // is for unreadable text.
    struct Case {
        int y, m, d;
        const char* text;
        const char* label;
    } cases[] = {
        {2014, 12, 31, "2014-12-31", "今天"}, {2014, 12, 31, "20150101", "明天"},
        {2014, 12, 30, "2015-01-01", "后天"}, {2015, 1, 1, "2015-01-01", "今天"},
        {2015, 1, 1, "2014-12-31", "昨天"},   {2015, 1, 2, "2014-12-31", "前天"},
        {2014, 12, 28, "2014-12-31", ""},     {2015, 1, 1, "2015-01-04", ""},
        {2014, 12, 29, "2014-12-29", "今天"}, // 2014-12-29 lies in week-year 2015
        {2015, 1, 1, "garbage", ""},
    };
    for (const auto& c : cases) {
        // At 23:30 the next day begins in thirty minutes, yet it must read as tomorrow. A label
        // worked out from elapsed 24-hour spans would call it today.
        setToday(c.y, c.m, c.d, 23);
        EXPECT_EQ(StringUtil::formatDateComment(c.text), c.label) << c.y << "-" << c.m << "-" << c.d << " " << c.text;
    }
}

TEST_F(DateUtilTest, ReminderLabelUnderADay) {
    setToday(2014, 10, 1);
    // SetUp emptied the lunar data, so the test loads it before it asks for festival names.
    LunarHelper::loadData();
    EXPECT_EQ(DateUtil::getDateRemindInfoForCFDate(ymd(2014, 10, 1)), "国庆节"); // beats "今天"
    EXPECT_EQ(DateUtil::getDateRemindInfoForCFDate(ymd(2014, 10, 3)), "后天");
    // 2 October 2014 is the ninth day of the ninth lunar month. The festival name wins over the
    // label for tomorrow, while the 3rd, without a festival, falls back to its relative label.
    EXPECT_EQ(DateUtil::getDateRemindInfoForCFDate(ymd(2014, 10, 2)), "重阳节");
    // Four days ahead is beyond the relative labels, so the weekday name is used. Here Sunday is 7
    // and Monday is 1, unlike getWeekFromDate, which counts Sunday as 1 and Saturday as 7.
    EXPECT_EQ(DateUtil::getDateRemindInfoForCFDate(ymd(2014, 10, 5)), DateUtil::getWeekdayByInteger(7));
    EXPECT_EQ(DateUtil::getWeekdayByDay(DeviceCalendar::make(2014, 10, 5)), DateUtil::getWeekdayByInteger(7));
    EXPECT_EQ(DateUtil::getWeekdayByDay(DeviceCalendar::make(2014, 10, 6)), DateUtil::getWeekdayByInteger(1));
}

TEST_F(DateUtilTest, AgeLimitDates) {
    // The limit is today's date moved back by the years, plus one day: 2014-06-15 less 18 years is
    // 1996-06-15, which gives 1996-06-16. When the earlier year has no 29 February the step back
    // ends on the 28th, so 2016-02-29 less 11 years is 2005-02-28 and the limit is 2005-03-01.
    struct Case {
        int y, m, d, years;
        const char* limit;
    } cases[] = {
        {2014, 2, 28, 12, "2002-03-01"}, {2016, 2, 28, 12, "2004-02-29"}, {2016, 2, 29, 12, "2004-03-01"},
        {2016, 2, 29, 11, "2005-03-01"}, {2014, 12, 31, 12, "2003-01-01"}, {2014, 4, 30, 2, "2012-05-01"},
        {2014, 5, 31, 2, "2012-06-01"},  {2014, 6, 15, 18, "1996-06-16"},
    };
    for (const auto& c : cases) {
        setToday(c.y, c.m, c.d);
        auto limit = DateUtil::getDateSinceTodayByYear(c.years);
        // The clock stands at 09:30, but the limit must be at midnight; a leftover time of day
        // would shift comparisons on the limit day itself.
        EXPECT_EQ(DeviceCalendar::format(limit, "yyyy-MM-dd HH:mm"), std::string(c.limit) + " 00:00")
            << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F(DateUtilTest, DayArithmeticAndWeekLists) {
    EXPECT_EQ(StringUtil::addDateByStr("2014-01-01", -1), "2013-12-31");
    EXPECT_EQ(StringUtil::addDateByStr("2016-02-28", 1), "2016-02-29");
    EXPECT_EQ(StringUtil::addDateByCfdate(ymd(2014, 12, 31), 1), ymd(2015, 1, 1));
    EXPECT_EQ(StringUtil::getWeekFromDate("2014-10-05"), 1); // Sunday
    EXPECT_EQ(StringUtil::getWeekFromDate("2014-10-11"), 7);
    EXPECT_EQ(StringUtil::getWeekFromDate(" "), -1);

    // Both ends belong to the list: 30 and 31 December, 1 and 2 January make four entries. The
    // last is a Friday, hence weekday 5.
    auto list = DateUtil::getWeekDateListBetween("2014-12-30", "2015-01-02");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["Date"], "2014-12-30");
    EXPECT_EQ(list[3]["Date"], "2015-01-02");
    EXPECT_EQ(list[3]["Week"], DateUtil::getWeekdayByInteger(5));
    EXPECT_EQ(DateUtil::getWeekDateListBetween("2014-12-30", "2014-12-30").size(), 1u);
    // A reversed range or an unreadable end gives JSON null, not an empty array, so callers can
    // tell it from a list.
    EXPECT_TRUE(DateUtil::getWeekDateListBetween("2015-01-02", "2014-12-30").is_null());
    EXPECT_TRUE(DateUtil::getWeekDateListBetween("bad", "2014-12-30").is_null());
}

// Adding days adds calendar days: across a daylight-saving change the day keeps its time and
// a date at midnight does not fall back onto the day before.
TEST_F(DateUtilTest, AddingDaysAcrossDaylightSaving) {
    foundation::Locale::setTimeZoneId("America/New_York");
    // In New York 2 November 2014 lasts 25 hours. Midnight plus 24 hours would be 23:00 on the
    // same day, and the date would not advance.
    EXPECT_EQ(StringUtil::addDateByStr("2014-11-02", 1), "2014-11-03");
    EXPECT_EQ(StringUtil::addDateByStr("2014-03-09", -1), "2014-03-08");
    EXPECT_EQ(StringUtil::addDateByCfdate(ymd(2014, 11, 1), 1), ymd(2014, 11, 2));
    EXPECT_EQ(StringUtil::addDateByCfdate(ymd(2014, 11, 2), 1), ymd(2014, 11, 3));
    auto midnight = DeviceCalendar::make(2014, 11, 2);
    EXPECT_EQ(DeviceCalendar::format(StringUtil::addDateByNsdate(midnight, 1), "yyyy-MM-dd HH:mm"),
              "2014-11-03 00:00");
}

TEST_F(DateUtilTest, RecordConversions) {
    // Without a pattern the fields are written unpadded and the time as zeros; the YMD form pads
    // to two digits.
    EXPECT_EQ(StringUtil::cfGregorianDateToString(ymd(2014, 5, 1)), "2014-5-1 0:0:0");
    EXPECT_EQ(StringUtil::cfGregorianDateToStringYMD(ymd(2014, 5, 1)), "2014-05-01");
    EXPECT_EQ(StringUtil::cfGregorianDateToString(ymd(2014, 5, 1), "yyyy-MM-dd"), "2014-05-01");
    EXPECT_EQ(StringUtil::cfGregorianDateToString(ymd(2014, 5, 1), "yyyy年MM月dd日"), ""); // does not read
    EXPECT_EQ(StringUtil::stringDateToCFGregorianDate("2014-05-01 18:20:00"), ymd(2014, 5, 1));
    auto midnight = StringUtil::nsDateForCFGregorianDate(ymd(2014, 5, 1));
    ASSERT_TRUE(midnight);
    EXPECT_EQ(DeviceCalendar::format(*midnight, "yyyy-MM-dd HH:mm:ss"), "2014-05-01 00:00:00");
    // The record holds the day alone, so the last second of 1 May still belongs to 1 May.
    EXPECT_EQ(StringUtil::cfGregorianDateForNSDate(DeviceCalendar::make(2014, 5, 1, 23, 59, 59)), ymd(2014, 5, 1));
    EXPECT_EQ(StringUtil::formatterDateToString(std::nullopt, "yyyy"), "");
    EXPECT_EQ(StringUtil::formatterDateToString(DeviceCalendar::make(2014, 5, 1), ""), "");
    EXPECT_FALSE(StringUtil::formatterStringToDate("", "yyyy"));
    // Reading is strict about days that do not exist but lenient about padding: 30 February is
    // refused, while "2014-5-1" passes under the same pattern.
    EXPECT_FALSE(StringUtil::formatterStringToDate("2014-02-30", "yyyy-MM-dd"));
    EXPECT_TRUE(StringUtil::formatterStringToDate("2014-5-1", "yyyy-MM-dd"));
}

} // namespace
