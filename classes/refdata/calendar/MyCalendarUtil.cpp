/*
 * Works out a Monday-first month grid from two figures, the weekday of the month's first day and
 * the month's length, and turns days into cells and cells or points back into days. The grid
 * functions share these helpers and keep no state, so they can be called in any order. Date
 * shifting and most instant-based work first turns a record into an instant through at11, which
 * gives both sides of a comparison the same time of day. The record comparisons at the end read
 * the date fields directly.
 */
#include "classes/refdata/calendar/MyCalendarUtil.h"

#include <algorithm>
#include <cmath>

#include "classes/common/DeviceCalendar.h"
#include "classes/refdata/calendar/CalendarStringUtil.h"

namespace {

// Unknown types fall through to Day, the same fallback as in myCalendarDateTypeToNSCalendarUnit,
// so a new date type has to be added to both switches.
DeviceCalendar::Unit unitOf(int type) {
    switch (type) {
    case MyCalendarUtil::Year: return DeviceCalendar::Unit::Year;
    case MyCalendarUtil::Month: return DeviceCalendar::Unit::Month;
    case MyCalendarUtil::Hour: return DeviceCalendar::Unit::Hour;
    case MyCalendarUtil::Minute: return DeviceCalendar::Unit::Minute;
    case MyCalendarUtil::Second: return DeviceCalendar::Unit::Second;
    default: return DeviceCalendar::Unit::Day;
    }
}

// The record's day at 11:01:01; a record that names no day stays at the epoch rather than
// failing, as the grid always passes real days.
MyCalendarUtil::Date at11(const CFGregorianDate& date) {
    return CalendarStringUtil::nsDateForCFGregorianDate(date).value_or(MyCalendarUtil::Date{});
}

// Moves Sunday from the front of the week to its end: 1 (Sunday) becomes 7, 2 (Monday) becomes 1
// and 7 (Saturday) becomes 6.
int weekdayMondayFirst(MyCalendarUtil::Date d) {
    int gregorian = DeviceCalendar::fields(d).weekday; // 1 Sunday .. 7 Saturday
    return gregorian == 1 ? 7 : gregorian - 1;
}

// Only the day is replaced; the time fields of the record passed in are carried over. The
// narrowing cast is harmless because a month length never exceeds 31.
CFGregorianDate lastDayOf(const CFGregorianDate& month) {
    CFGregorianDate last = month;
    last.day = static_cast<std::int8_t>(MyCalendarUtil::getDayCountOfaMonth(month));
    return last;
}

} // namespace

int MyCalendarUtil::myCalendarDateTypeToNSCalendarUnit(int type) {
    switch (type) {
    case Year: return 4;
    case Month: return 8;
    case Hour: return 32;
    case Minute: return 64;
    case Second: return 128;
    default: return 16;
    }
}

// A month number outside 1..12 is not rejected: it takes the default branch and counts 31 days.
int MyCalendarUtil::getDayCountOfaMonth(const CFGregorianDate& date) {
    switch (date.month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: {
        const int y = date.year;
        // The century rule matters within a calendar's range: 2000 divides by 400 and gets 29
        // days, while 1900 divides by 100 but not 400 and gets 28.
        return (y % 400 == 0 || (y % 4 == 0 && y % 100 != 0)) ? 29 : 28;
    }
    default: return 31;
    }
}

int MyCalendarUtil::getDateWeekDay(const CFGregorianDate& date) {
    return weekdayMondayFirst(DeviceCalendar::make(date.year, date.month, date.day, 0, 0, 1));
}

int MyCalendarUtil::getMonthWeekday(const CFGregorianDate& date) {
    CFGregorianDate first = date;
    first.day = 1;
    return getDateWeekDay(first);
}

// Row of the day within its own month, counted from 1. The days are shifted by the empty cells
// before the 1st, then rounded up to whole weeks. In May 2014 the 1st is a Thursday (4), so the
// 4th gives 7 / 7 = row 1 and the 5th gives 8 / 7, rounded up to row 2.
int MyCalendarUtil::getWeekNumByDate(const CFGregorianDate& date) {
    return static_cast<int>(std::ceil((getMonthWeekday(date) + date.day - 1) / 7.0));
}

// Adds the leading cells (first weekday - 1) and the trailing cells (7 - last weekday) to the
// month's length, so the result is a multiple of 7. May 2014 runs from Thursday (4) to Saturday
// (6): 31 + 4 - 6 + 6 = 35 cells, or five rows.
int MyCalendarUtil::getShowDayCountOfaMonth(const CFGregorianDate& date) {
    return getDayCountOfaMonth(date) + getMonthWeekday(date) - getDateWeekDay(lastDayOf(date)) + 6;
}

// Column and row count from 1, so cell (1, 1) sits at the origin.
ui::Rect MyCalendarUtil::getFrameByWeek(int column, int row, double width, double height) {
    return ui::Rect(width * (column - 1), height * (row - 1), width, height);
}

ui::Rect MyCalendarUtil::getFrameByDate(const CFGregorianDate& date, double width, double height) {
    return getFrameByWeek(getDateWeekDay(date), getWeekNumByDate(date), width, height);
}

// Places a day in the grid of `month` even when it belongs to a neighbouring month. The column
// from getFrameByDate holds in either grid, but its row refers to the day's own month, so only y
// is replaced.
ui::Rect MyCalendarUtil::getFrameByMonth(const CFGregorianDate& month, const CFGregorianDate& day,
                                         double width, double height) {
    ui::Rect frame = getFrameByDate(day, width, height);
    if (day.year == month.year && day.month == month.month) return frame;
    // At most six cells precede the 1st, so leading days are 23 or later even after a 28-day
    // February, while the trailing days of the grid are 6 or less. A limit of 21 therefore tells
    // the two apart.
    if (day.day >= 21) {
        frame.origin.y = 0; // a day of the previous month, in the first row
        return frame;
    }
    const CFGregorianDate last = lastDayOf(month);
    const double y0 = getFrameByDate(last, width, height).y();
    // Cells left in the last row after the month ends. May 2014 ends on a Saturday, so one is
    // free: 1 June stays in that row, and 2 June gives ceil((2 - 1) / 7) = 1 row further down.
    const int free = 7 - getDateWeekDay(last);
    frame.origin.y = day.day <= free ? y0 : y0 + height * std::ceil((day.day - free) / 7.0);
    return frame;
}

CFGregorianDate MyCalendarUtil::getDateByPoint(ui::Point point, const CFGregorianDate& month,
                                               double width, double height) {
    const int column = static_cast<int>(point.x / width);
    const int row = static_cast<int>(point.y / height);
    const int first = getMonthWeekday(month);
    const int count = getDayCountOfaMonth(month);
    // Column and row count from 0 here, and n is the day number relative to `month`. With the 1st
    // on a Thursday (4), column 3 of row 0 gives 3 - 4 + 2 = day 1. Column 0 gives -2, which the
    // branch below turns into 30 - 2 = 28 April.
    const int n = column + 7 * row - first + 2;
    CFGregorianDate result = month;
    result.hour = result.minute = 0;
    result.second = 0;
    if (n >= 1 && n <= count) {
        result.day = static_cast<std::int8_t>(n);
    } else if (n <= 0) {
        CFGregorianDate firstDay = month;
        // The month is shifted from its 1st, so the result doesn't depend on whether the
        // neighbouring month has the original day, such as a 31st.
        firstDay.day = 1;
        result = add(firstDay, Month, -1);
        result.day = static_cast<std::int8_t>(n + getDayCountOfaMonth(result));
    } else {
        CFGregorianDate firstDay = month;
        firstDay.day = 1;
        result = add(firstDay, Month, 1);
        result.day = static_cast<std::int8_t>(n - count);
    }
    return result;
}

std::vector<MyCalendarUtil::Date> MyCalendarUtil::getDatesByPoint(ui::Point start, ui::Point end,
                                                                  const CFGregorianDate& month,
                                                                  double width, double height) {
    const Date a = at11(getDateByPoint(start, month, width, height));
    const Date b = at11(getDateByPoint(end, month, width, height));
    std::vector<Date> days;
    if (a == b) return {a};
    const int step = a < b ? 1 : -1;
    // Walks from the start towards the end in either direction and leaves the end out, as it is
    // appended afterwards. The size limit ends the walk even if the steps never land exactly on b.
    for (Date d = a; d != b && days.size() < 400; d = addNSDate(d, Day, step)) days.push_back(d);
    days.push_back(b);
    // A drag from a later day to an earlier one collects the days in descending order, so they are
    // sorted before being returned.
    std::sort(days.begin(), days.end());
    return days;
}

CFGregorianDate MyCalendarUtil::getCFGregorianDateByMonth(const CFGregorianDate& month, int cell) {
    const int first = getMonthWeekday(month);
    const CFGregorianDate last = lastDayOf(month);
    // Cells count from 1, row by row. For May 2014 the last day falls in cell 7 * 5 - 7 + 6 = 34,
    // so cell 35 is one day past it, 1 June, and cell 1 is 1 - 4 = -3 days from the 1st, 28 April.
    const int lastCell = 7 * getWeekNumByDate(last) - 7 + getDateWeekDay(last);
    CFGregorianDate firstDay = month;
    firstDay.day = 1;
    if (cell < first) return CalendarStringUtil::addDateByCfdate(firstDay, cell - first);
    if (cell > lastCell) return CalendarStringUtil::addDateByCfdate(last, cell - lastCell);
    CFGregorianDate d = month;
    d.day = static_cast<std::int8_t>(cell - first + 1);
    d.hour = d.minute = 0;
    d.second = 0;
    return d;
}

CFGregorianDate MyCalendarUtil::getFirstCFGregorianDateByMonth(const CFGregorianDate& month) {
    return getCFGregorianDateByMonth(month, 1);
}

CFGregorianDate MyCalendarUtil::getLastCFGregorianDateByMonth(const CFGregorianDate& month) {
    return getCFGregorianDateByMonth(month, getShowDayCountOfaMonth(month));
}

MyCalendarUtil::Date MyCalendarUtil::addNSDate(Date date, int type, int number) {
    return DeviceCalendar::add(date, unitOf(type), number);
}

// The record's own time of day is dropped: the shift starts from 11:01:01, so even hours and
// minutes are counted from there.
CFGregorianDate MyCalendarUtil::add(const CFGregorianDate& date, int type, int number) {
    return CalendarStringUtil::cfGregorianDateForNSDate(addNSDate(at11(date), type, number));
}

unsigned MyCalendarUtil::compareDayDifferNS(Date start, Date end, int type) {
    // Only the day component is read; callers pass the day type.
    (void)type;
    return static_cast<unsigned>(DeviceCalendar::daysBetween(start, end));
}

unsigned MyCalendarUtil::compareDayDifferCF(const CFGregorianDate& start, const CFGregorianDate& end,
                                            int type) {
    return compareDayDifferNS(at11(start), at11(end), type);
}

int MyCalendarUtil::compareFormDate(Date first, Date second) {
    return first < second ? -1 : first > second ? 1 : 0;
}

// Both sides get the same time of day, so two records of one day compare as 0 whatever their
// hours.
int MyCalendarUtil::compareStartDate(const CFGregorianDate& start, const CFGregorianDate& end) {
    return compareFormDate(at11(start), at11(end));
}

// The sign is the reverse of compareFormDate: April 2014 against May 2014 gives 1 here. The two
// can't be swapped in a sort or a range check.
int MyCalendarUtil::compareByYM(const CFGregorianDate& first, const CFGregorianDate& second) {
    if (first.year != second.year) return first.year < second.year ? 1 : -1;
    if (first.month != second.month) return first.month < second.month ? 1 : -1;
    return 0;
}

int MyCalendarUtil::compareByYMD(const CFGregorianDate& first, const CFGregorianDate& second) {
    if (int ym = compareByYM(first, second)) return ym;
    if (first.day != second.day) return first.day < second.day ? 1 : -1;
    return 0;
}

bool MyCalendarUtil::isEquals(const CFGregorianDate& first, const CFGregorianDate& second) {
    return first.year == second.year && first.month == second.month && first.day == second.day;
}
