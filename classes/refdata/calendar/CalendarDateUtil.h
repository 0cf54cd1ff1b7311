#pragma once
// Leap years, month lengths and today's date parts for the date picker's grid, read from the
// device calendar in its local time zone.
#include "platform/foundation/Clock.h"

class CalendarDateUtil {
public:
    using Date = foundation::WallTime;

    static bool isLeapYear(int year);
    // 28..31 for months 1..12; 0 for a month outside the year rather than reading past the table.
    static int numberOfDaysInMonth(int month, int year);
    static int numberOfDaysInMonth(int month); // in the current year
    static int getCurrentYear();
    static int getCurrentMonth();
    static int getCurrentDay();
    static int getMonthWithDate(Date date);
    static int getDayWithDate(Date date);
    // Now plus whole days of 86,400 seconds.
    static Date dateSinceNowWithInterval(int days);
};
