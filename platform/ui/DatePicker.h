#pragma once
// Wheels for a date, a time, both, or a count-down; the date stays within the limits. A
// person's change (a touch that turns a wheel, or userSetDate) sends ValueChanged.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/ui/Control.h"
#include "platform/ui/Wheels.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// What one wheel turns, in the picker's local time: the year, the month and the day of the month (the day
// wheel wraps within the month), whole days on (the date-and-time mode's day wheel), the hour,
// the minute by the interval, and the count-down's hours and minutes.
enum class DateWheel { Year, Month, DayOfMonth, Day, Hour, Minute, CountDownHours, CountDownMinutes };

class DatePicker : public Control {
public:
    explicit DatePicker(Rect frame = Rect(0, 0, 320, 216));
    std::string className() const override { return "DatePicker"; }

    DatePickerMode mode() const { return mode_; }
    void setMode(DatePickerMode m) { mode_ = m; }
    foundation::WallTime date() const { return date_; }
    void setDate(foundation::WallTime d, bool animated = false);
    std::optional<foundation::WallTime> minimumDate() const { return min_; }
    void setMinimumDate(std::optional<foundation::WallTime> d);
    std::optional<foundation::WallTime> maximumDate() const { return max_; }
    void setMaximumDate(std::optional<foundation::WallTime> d);
    const std::string& locale() const { return locale_; }
    void setLocale(std::string l) { locale_ = std::move(l); }
    // The zone the wheels show and turn in; "" (the default) is the device's zone.
    const std::string& timeZone() const { return timeZone_; }
    void setTimeZone(std::string tz) { timeZone_ = std::move(tz); }
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int m) { minuteInterval_ = m; }
    double countDownDuration() const { return countDown_; }
    void setCountDownDuration(double s) { countDown_ = s; }

    void userSetDate(foundation::WallTime d);
    std::string visibleText() const override;

    // The wheels left to right for the mode, each an equal share of the width.
    static constexpr double kRowHeight = 36;
    std::vector<DateWheel> wheels() const;
    Rect rectForWheel(int wheel) const;
    // A person turns one wheel by some rows (positive: later); the date stays in the limits.
    void turnWheel(int wheel, int rows);

    void touchesBegan(const Touches& t) override;
    void touchesMoved(const Touches& t) override;
    void touchesEnded(const Touches& t) override;
    void touchesCancelled(const Touches& t) override;

private:
    foundation::WallTime clamp(foundation::WallTime d) const;
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    foundation::WallTime date_;
    std::optional<foundation::WallTime> min_, max_;
    std::string locale_;
    std::string timeZone_;
    int minuteInterval_ = 1;
    double countDown_ = 0;
    WheelTouch touch_;
};

} // namespace ui
