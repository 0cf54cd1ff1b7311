#pragma once
// One month of the date picker's grid: the anchor day it was built from and every day of the
// month at local midnight, in order (entry i is day i + 1).
#include <string>
#include <vector>

#include "classes/refdata/calendar/ZQCalDay.h"

class ZQCalMonth {
public:
    using Date = foundation::WallTime;

    explicit ZQCalMonth(Date date);
    ZQCalMonth(int month, int year);
    ZQCalMonth(int month, int year, int day);
    static ZQCalMonth initWithMonth(int month); // day 1 of the month in the current year

    ZQCalMonth nextMonth() const;
    ZQCalMonth previousMonth() const;

    const ZQCalDay& today() const { return today_; } // the anchor day, not necessarily today
    int getYear() const { return year_; }
    int getMonth() const { return month_; }
    int days() const { return static_cast<int>(daysOfMonth_.size()); }
    // Nothing for a day number outside 1..days().
    const ZQCalDay* calDayAtDay(int day) const;
    const ZQCalDay& firstDay() const { return daysOfMonth_.front(); }
    const ZQCalDay& lastDay() const { return daysOfMonth_.back(); }
    const std::vector<ZQCalDay>& daysOfMonth() const { return daysOfMonth_; }

    std::string description() const;

private:
    void calculateMonth();

    ZQCalDay today_;
    int year_ = 0, month_ = 0;
    std::vector<ZQCalDay> daysOfMonth_;
};
