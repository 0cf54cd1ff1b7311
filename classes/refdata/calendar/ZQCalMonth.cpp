/*
 * Expands an anchor day into the list of all days of its month. Each constructor sets the anchor
 * first and then calls calculateMonth, and stepping to another month builds a new object rather
 * than changing this one.
 */
#include "classes/refdata/calendar/ZQCalMonth.h"

#include "classes/refdata/calendar/CalendarDateUtil.h"

ZQCalMonth::ZQCalMonth(Date date) : today_(date) { calculateMonth(); }
ZQCalMonth::ZQCalMonth(int month, int year) : today_(year, month, 1) { calculateMonth(); }
ZQCalMonth::ZQCalMonth(int month, int year, int day) : today_(year, month, day) { calculateMonth(); }

ZQCalMonth ZQCalMonth::initWithMonth(int month) { return ZQCalMonth(month, CalendarDateUtil::getCurrentYear()); }

// Year and month are read back from the anchor, not from the constructor's arguments, so the list
// always belongs to the month that holds the anchor.
void ZQCalMonth::calculateMonth() {
    year_ = today_.getYear();
    month_ = today_.getMonth();
    const int count = CalendarDateUtil::numberOfDaysInMonth(month_, year_);
    daysOfMonth_.clear();
    daysOfMonth_.reserve(static_cast<std::size_t>(count));
    for (int d = 1; d <= count; ++d) daysOfMonth_.emplace_back(year_, month_, d);
}

// December rolls over to January of the next year. The new anchor is the 1st, whatever day this
// month was anchored on.
ZQCalMonth ZQCalMonth::nextMonth() const {
    return month_ == 12 ? ZQCalMonth(1, year_ + 1, 1) : ZQCalMonth(month_ + 1, year_, 1);
}

ZQCalMonth ZQCalMonth::previousMonth() const {
    return month_ == 1 ? ZQCalMonth(12, year_ - 1, 1) : ZQCalMonth(month_ - 1, year_, 1);
}

const ZQCalDay* ZQCalMonth::calDayAtDay(int day) const {
    if (day < 1 || day > days()) return nullptr;
    return &daysOfMonth_[static_cast<std::size_t>(day - 1)];
}

std::string ZQCalMonth::description() const {
    return "year:" + std::to_string(year_) + " month:" + std::to_string(month_) +
           " number of days in month:" + std::to_string(days());
}
