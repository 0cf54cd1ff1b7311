#pragma once
// One day of the date picker's grid: its date parts and weekday in the device calendar, the
// festival that falls on it and the activity text the picker attaches. Parts are fixed at
// construction; the festival and message may be changed afterwards.
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

class ZQCalDay {
public:
    using Date = foundation::WallTime;

    // Keeps the instant as given (any time of day).
    explicit ZQCalDay(Date date);
    // Local midnight of that day.
    ZQCalDay(int year, int month, int day);

    Date date() const { return date_; }
    int getYear() const { return year_; }
    int getMonth() const { return month_; }
    int getDay() const { return day_; }
    int getWeekDay() const { return weekDay_; } // 1 Sunday .. 7 Saturday

    // -1 earlier, 0 same day, 1 later; the time of day is ignored.
    int compare(const ZQCalDay& other) const;
    // False for an absent day.
    bool isEqualToDay(const ZQCalDay* other) const;
    bool isEqualToDay(const std::optional<ZQCalDay>& other) const {
        return isEqualToDay(other ? &*other : nullptr);
    }
    bool isToday() const;
    bool isFirstDay() const { return day_ == 1; }
    bool isLastDay() const;
    bool isFestivalDay() const { return !festival_.empty(); }
    // 1 Monday .. 7 Sunday; 0 for a weekday outside 1..7.
    int getMeaningfulWeekDay() const;
    std::string getWeekDayName() const;
    std::string getLocalizedMonthName() const;
    // The instant a day of 86,400 seconds later or earlier.
    ZQCalDay nextDay() const;
    ZQCalDay previousDay() const;

    const std::string& festival() const { return festival_; }
    void setFestival(std::string festival) { festival_ = std::move(festival); }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }

    std::string description() const;

private:
    void calculateDate();

    Date date_;
    int year_ = 0, month_ = 0, day_ = 0, weekDay_ = 0;
    std::string festival_;
    std::optional<std::string> message_;
};
