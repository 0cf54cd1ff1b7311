/*
 * Works out leap years and month lengths from fixed rules, and reads today's parts from the device
 * calendar, taking the current time anew at each call.
 */
#include "classes/refdata/calendar/CalendarDateUtil.h"

#include <chrono>

#include "classes/common/DeviceCalendar.h"

bool CalendarDateUtil::isLeapYear(int year) {
    // 2000 divides by 400 and is a leap year, 1900 divides by 100 but not by 400 and is none, 2024
    // divides by 4 and is one.
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int CalendarDateUtil::numberOfDaysInMonth(int month, int year) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2) return isLeapYear(year) ? 29 : 28;
    return kLengths[month - 1];
}

int CalendarDateUtil::numberOfDaysInMonth(int month) { return numberOfDaysInMonth(month, getCurrentYear()); }

int CalendarDateUtil::getCurrentYear() { return DeviceCalendar::fields(DeviceCalendar::now()).year; }
int CalendarDateUtil::getCurrentMonth() { return DeviceCalendar::fields(DeviceCalendar::now()).month; }
int CalendarDateUtil::getCurrentDay() { return DeviceCalendar::fields(DeviceCalendar::now()).day; }
int CalendarDateUtil::getMonthWithDate(Date date) { return DeviceCalendar::fields(date).month; }
int CalendarDateUtil::getDayWithDate(Date date) { return DeviceCalendar::fields(date).day; }

CalendarDateUtil::Date CalendarDateUtil::dateSinceNowWithInterval(int days) {
    // The LL factor makes the product 64 bits wide; a 32-bit int would overflow from 24,856 days
    // on.
    return DeviceCalendar::now() + std::chrono::seconds(86400LL * days);
}
