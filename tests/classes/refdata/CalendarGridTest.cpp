/*
 * Checks the date arithmetic behind a month grid whose weeks start on Monday: comparisons, month
 * lengths, the mapping between points, cells and dates, and conversions to and from text. May 2014
 * serves as the main worked month, with 1 May in the fourth column of the first row. The fixture
 * sets the time zone before each test, because turning calendar fields into an instant and back
 * depends on it, and the daylight-saving test then switches to another zone for itself.
 */
#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/refdata/calendar/CalendarStringUtil.h"
#include "classes/refdata/calendar/MyCalendarUtil.h"
#include "platform/foundation/Locale.h"

namespace {

CFGregorianDate ymd(int y, int m, int d) { return makeCFGregorianDate(y, m, d); }

class CalendarGridTest : public ::testing::Test {
protected:
    void SetUp() override { foundation::Locale::setTimeZoneId("Asia/Shanghai"); }
};

TEST_F(CalendarGridTest, ComparisonsUseTheirOwnSignRules) {
    CFGregorianDate withTime = ymd(2014, 5, 1);
    withTime.hour = 15;
    withTime.second = 30;
    // byYMD and byYM are 1 when b is later and -1 when b is earlier, while start has the opposite
    // sign. For 1 May against 2 May 2014 they are 1, 0 and -1: the day differs, the month does
    // not, and the start date comes first. The time of day in withTime counts in none of them.
    struct Case {
        CFGregorianDate a, b;
        int byYMD, byYM, start;
    } cases[] = {
        {ymd(2014, 5, 1), ymd(2014, 5, 2), 1, 0, -1},
        {ymd(2014, 6, 1), ymd(2014, 5, 31), -1, -1, 1},
        {ymd(2014, 5, 1), withTime, 0, 0, 0},
        {ymd(2013, 12, 31), ymd(2014, 1, 1), 1, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyCalendarUtil::compareByYMD(c.a, c.b), c.byYMD);
        EXPECT_EQ(MyCalendarUtil::compareByYM(c.a, c.b), c.byYM);
        EXPECT_EQ(MyCalendarUtil::compareStartDate(c.a, c.b), c.start);
    }
    EXPECT_TRUE(MyCalendarUtil::isEquals(ymd(2014, 5, 1), withTime));
}

TEST_F(CalendarGridTest, MonthLengthsAndGridSizes) {
    // Century years are leap years only when divisible by 400, so 2000 has 29 days in February and
    // 1900 has 28.
    EXPECT_EQ(MyCalendarUtil::getDayCountOfaMonth(ymd(2000, 2, 1)), 29);
    EXPECT_EQ(MyCalendarUtil::getDayCountOfaMonth(ymd(1900, 2, 1)), 28);
    EXPECT_EQ(MyCalendarUtil::getDayCountOfaMonth(ymd(2014, 2, 1)), 28);
    EXPECT_EQ(MyCalendarUtil::getDayCountOfaMonth(ymd(2016, 2, 1)), 29);
    EXPECT_EQ(MyCalendarUtil::getDayCountOfaMonth(ymd(2014, 12, 1)), 31);
    EXPECT_EQ(MyCalendarUtil::getDayCountOfaMonth(ymd(2014, 9, 1)), 30);
    // The grid size is the days before the 1st plus the month's length, rounded up to whole weeks.
    // February 2010 needs 0 + 28 = 28 cells, March 2015 needs 6 + 31 = 37 and so 42, and May 2014
    // needs 3 + 31 = 34 and so 35.
    EXPECT_EQ(MyCalendarUtil::getShowDayCountOfaMonth(ymd(2010, 2, 1)), 28); // starts on a Monday
    EXPECT_EQ(MyCalendarUtil::getShowDayCountOfaMonth(ymd(2015, 3, 1)), 42); // starts on a Sunday
    EXPECT_EQ(MyCalendarUtil::getShowDayCountOfaMonth(ymd(2014, 5, 1)), 35);
    // The result is the weekday of the month's first day, not of the date passed in: 20 May 2014
    // is a Tuesday, yet 1 May gives 4. Weekdays run from 1 for Monday to 7 for Sunday.
    EXPECT_EQ(MyCalendarUtil::getMonthWeekday(ymd(2014, 5, 20)), 4); // Thursday
    EXPECT_EQ(MyCalendarUtil::getDateWeekDay(ymd(2014, 5, 4)), 7);   // Sunday
}

TEST_F(CalendarGridTest, PointsAndCellsOfMay2014) {
    const CFGregorianDate may = ymd(2014, 5, 1);
    const double w = 40, h = 30;
    // The offset of 5 puts the point inside the cell, clear of its edges.
    auto at = [&](int col, int row) {
        return MyCalendarUtil::getDateByPoint({col * w + 5, row * h + 5}, may, w, h);
    };
    EXPECT_TRUE(MyCalendarUtil::isEquals(at(0, 0), ymd(2014, 4, 28)));
    EXPECT_TRUE(MyCalendarUtil::isEquals(at(3, 0), ymd(2014, 5, 1)));
    // Row 4, column 6 is index 4 * 7 + 6 = 34 counted from 28 April, which lands on 1 June, the
    // last of the 35 cells.
    EXPECT_TRUE(MyCalendarUtil::isEquals(at(6, 4), ymd(2014, 6, 1)));
    EXPECT_TRUE(MyCalendarUtil::isEquals(at(0, 1), ymd(2014, 5, 5)));

    EXPECT_TRUE(MyCalendarUtil::isEquals(MyCalendarUtil::getFirstCFGregorianDateByMonth(may), ymd(2014, 4, 28)));
    EXPECT_TRUE(MyCalendarUtil::isEquals(MyCalendarUtil::getLastCFGregorianDateByMonth(may), ymd(2014, 6, 1)));
    // The position counts from 1, so 1 is 28 April and 4 is 1 May.
    EXPECT_TRUE(MyCalendarUtil::isEquals(MyCalendarUtil::getCFGregorianDateByMonth(may, 4), ymd(2014, 5, 1)));

    // Cells of the neighbouring months' days sit in the first and last rows.
    EXPECT_EQ(MyCalendarUtil::getFrameByMonth(may, ymd(2014, 4, 28), w, h), ui::Rect(0, 0, w, h));
    EXPECT_EQ(MyCalendarUtil::getFrameByMonth(may, ymd(2014, 6, 1), w, h), ui::Rect(6 * w, 4 * h, w, h));
    EXPECT_EQ(MyCalendarUtil::getFrameByMonth(may, ymd(2014, 5, 31), w, h), ui::Rect(5 * w, 4 * h, w, h));
    // 2 June has index 35, one past the month's own grid, and its frame continues into a sixth row
    // instead of being clamped.
    EXPECT_EQ(MyCalendarUtil::getFrameByMonth(may, ymd(2014, 6, 2), w, h), ui::Rect(0, 5 * h, w, h));
}

TEST_F(CalendarGridTest, DatesBetweenTwoPointsAscendWhicheverWay) {
    const CFGregorianDate may = ymd(2014, 5, 1);
    // With cells of 40 by 30, start (121, 1) falls in column 3, row 0, and end (81, 31) in column
    // 2, row 1. Both end days are included, which makes seven dates.
    ui::Point start{3 * 40 + 1, 1}, end{2 * 40 + 1, 31}; // 1 May .. 7 May
    auto forward = MyCalendarUtil::getDatesByPoint(start, end, may, 40, 30);
    auto backward = MyCalendarUtil::getDatesByPoint(end, start, may, 40, 30);
    ASSERT_EQ(forward.size(), 7u);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(DeviceCalendar::format(forward.front(), "yyyy-MM-dd HH:mm:ss"), "2014-05-01 11:01:01");
    EXPECT_EQ(DeviceCalendar::format(forward.back(), "yyyy-MM-dd"), "2014-05-07");
    EXPECT_EQ(MyCalendarUtil::getDatesByPoint(start, start, may, 40, 30).size(), 1u);
}

TEST_F(CalendarGridTest, ConversionsAndDayArithmetic) {
    EXPECT_EQ(CalendarStringUtil::cfGregorianDateToStringYMD(ymd(2014, 5, 1)), "2014-05-01");
    EXPECT_EQ(CalendarStringUtil::cfGregorianDateToString(ymd(2014, 5, 1)), "2014-5-1 0:0:0");
    EXPECT_EQ(CalendarStringUtil::cfGregorianDateToString(ymd(2014, 5, 1), "yyyy-MM-dd"), "2014-05-01");
    EXPECT_EQ(CalendarStringUtil::stringDateToCFGregorianDate("2014-05-01 10:20:30"), ymd(2014, 5, 1));
    EXPECT_EQ(CalendarStringUtil::stringDateToCFGregorianDate("2014-05-01"), ymd(2014, 5, 1));
    auto noon = CalendarStringUtil::nsDateForCFGregorianDate(ymd(2014, 5, 1));
    ASSERT_TRUE(noon);
    EXPECT_EQ(DeviceCalendar::format(*noon, "yyyy-MM-dd HH:mm:ss"), "2014-05-01 11:01:01");
    // A day that does not exist gives no date; it does not roll over into March.
    EXPECT_FALSE(CalendarStringUtil::nsDateForCFGregorianDate(ymd(2014, 2, 30)));
    EXPECT_EQ(CalendarStringUtil::addDateByCfdate(ymd(2014, 12, 31), 1), ymd(2015, 1, 1));
    EXPECT_EQ(CalendarStringUtil::addDateByCfdate(ymd(2016, 3, 1), -1), ymd(2016, 2, 29));
    // Adding a month clamps to the last day of a shorter month.
    EXPECT_EQ(MyCalendarUtil::add(ymd(2014, 1, 31), MyCalendarUtil::Month, 1), ymd(2014, 2, 28));
    // One day to 1 February plus the 28 days of that month.
    EXPECT_EQ(MyCalendarUtil::compareDayDifferCF(ymd(2014, 1, 31), ymd(2014, 3, 1), MyCalendarUtil::Day), 29u);
    EXPECT_EQ(MyCalendarUtil::myCalendarDateTypeToNSCalendarUnit(2), 8);
    EXPECT_EQ(MyCalendarUtil::myCalendarDateTypeToNSCalendarUnit(99), 16);
    EXPECT_EQ(CalendarStringUtil::trim(nlohmann::json(" \t2014 ")), "2014");
    // A JSON number counts as empty just as null does, so callers must pass text for it to be seen
    // as content.
    EXPECT_TRUE(CalendarStringUtil::isEmpty(nlohmann::json(42)));
    EXPECT_TRUE(CalendarStringUtil::isEmpty(nullptr));
}

// A day is a calendar day: across a daylight-saving change the wall-clock time holds.
TEST_F(CalendarGridTest, AddingDaysKeepsTheTimeAcrossDaylightSaving) {
    foundation::Locale::setTimeZoneId("America/New_York");
    auto before = CalendarStringUtil::nsDateForCFGregorianDate(ymd(2014, 3, 8));
    ASSERT_TRUE(before);
    auto after = CalendarStringUtil::addDateByNsdate(*before, 1);
    // Clocks went forward on 9 March 2014, so adding 24 hours would have given 12:01:01.
    EXPECT_EQ(DeviceCalendar::format(after, "yyyy-MM-dd HH:mm:ss"), "2014-03-09 11:01:01");
    // These two days span the autumn change and last 49 hours, so 48 hours would not be the same
    // step.
    EXPECT_EQ(CalendarStringUtil::addDateByCfdate(ymd(2014, 11, 1), 2), ymd(2014, 11, 3));
}

} // namespace
