#pragma once
// The arithmetic of the drawn calendar's month grid: seven columns from Monday to Sunday, one
// row per week the month touches, days of the neighbouring months filling the first and last
// rows. Maps days to cell rectangles and points to days, counts and walks cells, adds date parts
// and compares dates. Weekdays here are 1 Monday .. 7 Sunday.
#include <vector>

#include "classes/common/CFGregorianDate.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Geometry.h"

class MyCalendarUtil {
public:
    using Date = foundation::WallTime;
    // Date-part types: 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second; others count as day.
    enum DateType { Year = 1, Month = 2, Day = 3, Hour = 4, Minute = 5, Second = 6 };

    static int myCalendarDateTypeToNSCalendarUnit(int type); // 4, 8, 16, 32, 64, 128

    static int getDayCountOfaMonth(const CFGregorianDate& date);
    static int getDateWeekDay(const CFGregorianDate& date);
    static int getMonthWeekday(const CFGregorianDate& date);
    static int getWeekNumByDate(const CFGregorianDate& date);
    static int getShowDayCountOfaMonth(const CFGregorianDate& date);

    static ui::Rect getFrameByWeek(int column, int row, double width, double height);
    static ui::Rect getFrameByDate(const CFGregorianDate& date, double width, double height);
    static ui::Rect getFrameByMonth(const CFGregorianDate& month, const CFGregorianDate& day,
                                    double width, double height);
    static CFGregorianDate getDateByPoint(ui::Point point, const CFGregorianDate& month, double width,
                                          double height);
    // Every day from the one under `start` to the one under `end`, ascending, at 11:01:01.
    static std::vector<Date> getDatesByPoint(ui::Point start, ui::Point end, const CFGregorianDate& month,
                                             double width, double height);
    static CFGregorianDate getCFGregorianDateByMonth(const CFGregorianDate& month, int cell);
    static CFGregorianDate getFirstCFGregorianDateByMonth(const CFGregorianDate& month);
    static CFGregorianDate getLastCFGregorianDateByMonth(const CFGregorianDate& month);

    static Date addNSDate(Date date, int type, int number);
    static CFGregorianDate add(const CFGregorianDate& date, int type, int number);
    static unsigned compareDayDifferNS(Date start, Date end, int type);
    static unsigned compareDayDifferCF(const CFGregorianDate& start, const CFGregorianDate& end, int type);
    // Platform order: -1 when the first is earlier.
    static int compareFormDate(Date first, Date second);
    static int compareStartDate(const CFGregorianDate& start, const CFGregorianDate& end);
    // Calendar order: 1 when the first is earlier.
    static int compareByYM(const CFGregorianDate& first, const CFGregorianDate& second);
    static int compareByYMD(const CFGregorianDate& first, const CFGregorianDate& second);
    static bool isEquals(const CFGregorianDate& first, const CFGregorianDate& second);
};
