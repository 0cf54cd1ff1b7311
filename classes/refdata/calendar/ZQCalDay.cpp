/*
 * Splits an instant into calendar parts once, at construction, and answers questions about the day
 * from those stored parts. Both constructors end in calculateDate, which also looks up the
 * festival, so building the first day may trigger loading of the festival tables.
 */
#include "classes/refdata/calendar/ZQCalDay.h"

#include <chrono>

#include "classes/common/DeviceCalendar.h"
#include "classes/refdata/calendar/CalendarDateUtil.h"
#include "classes/refdata/calendar/LunarHelper.h"

ZQCalDay::ZQCalDay(Date date) : date_(date) { calculateDate(); }

ZQCalDay::ZQCalDay(int year, int month, int day) : date_(DeviceCalendar::make(year, month, day)) {
    calculateDate();
}

void ZQCalDay::calculateDate() {
    const auto f = DeviceCalendar::fields(date_);
    year_ = f.year;
    month_ = f.month;
    day_ = f.day;
    weekDay_ = f.weekday;
    // The grid needs the festivals the first time a day is built.
    if (!LunarHelper::isFestivalLoaded()) LunarHelper::loadData();
    festival_ = LunarHelper::festivalByCacheNSDate(date_);
}

int ZQCalDay::compare(const ZQCalDay& other) const {
    if (year_ != other.year_) return year_ < other.year_ ? -1 : 1;
    if (month_ != other.month_) return month_ < other.month_ ? -1 : 1;
    if (day_ != other.day_) return day_ < other.day_ ? -1 : 1;
    return 0;
}

bool ZQCalDay::isEqualToDay(const ZQCalDay* other) const { return other && compare(*other) == 0; }

// The current date is asked for on each call rather than stored, so the answer for one object can
// change at midnight.
bool ZQCalDay::isToday() const {
    return year_ == CalendarDateUtil::getCurrentYear() && month_ == CalendarDateUtil::getCurrentMonth() &&
           day_ == CalendarDateUtil::getCurrentDay();
}

bool ZQCalDay::isLastDay() const { return day_ == CalendarDateUtil::numberOfDaysInMonth(month_, year_); }

int ZQCalDay::getMeaningfulWeekDay() const {
    if (weekDay_ == 1) return 7;
    if (weekDay_ >= 2 && weekDay_ <= 7) return weekDay_ - 1;
    return 0;
}

std::string ZQCalDay::getWeekDayName() const {
    // "Thurday" is the name callers have always received.
    static const char* const kNames[7] = {"Sunday",  "Monday", "Tuesday", "Wednesday",
                                          "Thurday", "Friday", "Saturday"};
    // The check keeps the index below within the seven names; weekday 1 reads entry 0, Sunday.
    if (weekDay_ < 1 || weekDay_ > 7) return "KnownName";
    return kNames[weekDay_ - 1];
}

std::string ZQCalDay::getLocalizedMonthName() const { return LunarHelper::getLocalMonthNameByMonth(month_); }

// The neighbour is built from the shifted instant, so its parts and festival are worked out anew.
// A message or festival set on this day is not carried over.
ZQCalDay ZQCalDay::nextDay() const { return ZQCalDay(date_ + std::chrono::seconds(86400)); }
ZQCalDay ZQCalDay::previousDay() const { return ZQCalDay(date_ - std::chrono::seconds(86400)); }

std::string ZQCalDay::description() const {
    return "year:" + std::to_string(year_) + " month:" + std::to_string(month_) + " day:" + std::to_string(day_) +
           " week:" + std::to_string(getMeaningfulWeekDay()) + " " + getWeekDayName();
}
