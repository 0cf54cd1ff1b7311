#include "platform/ui/DatePicker.h"

#include <ctime>

namespace ui {

DatePicker::DatePicker(Rect frame) : Control(frame), date_(foundation::Clock::current().wallNow()) {}

foundation::WallTime DatePicker::clamp(foundation::WallTime d) const {
    if (min_ && d < *min_) d = *min_;
    if (max_ && d > *max_) d = *max_;
    return d;
}

void DatePicker::setDate(foundation::WallTime d, bool) { date_ = clamp(d); }

void DatePicker::setMinimumDate(std::optional<foundation::WallTime> d) {
    min_ = d;
    date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<foundation::WallTime> d) {
    max_ = d;
    date_ = clamp(date_);
}

void DatePicker::userSetDate(foundation::WallTime d) {
    date_ = clamp(d);
    sendActionsForControlEvents(ValueChanged);
}

std::string DatePicker::visibleText() const {
    std::time_t t = std::chrono::system_clock::to_time_t(date_);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    const char* fmt = mode_ == DatePickerMode::Date ? "%Y-%m-%d" : mode_ == DatePickerMode::Time ? "%H:%M" : "%Y-%m-%d %H:%M";
    if (mode_ == DatePickerMode::CountDownTimer) return std::to_string(static_cast<long>(countDown_)) + "s";
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

} // namespace ui
