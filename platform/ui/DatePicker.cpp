/*
 * Keeps one date, or a count-down length, and turns wheel gestures into changes of it. A touch
 * runs from touchesBegan, which hands WheelTouch the column rectangles, to touchesEnded, which
 * passes the resulting wheel and row count to turnWheel; for a date, that edits the local calendar
 * fields and ends in userSetDate. New dates and new limits are clamped, but only userSetDate and
 * the count-down branch of turnWheel send ValueChanged. The mode decides which wheels exist, so a
 * wheel index has meaning only within the current mode.
 */
#include "platform/ui/DatePicker.h"

#include <cstdio>

#include "platform/foundation/LocalTime.h"

namespace ui {

DatePicker::DatePicker(Rect frame) : Control(frame), date_(foundation::Clock::current().wallNow()) {}

// The maximum is applied last, so it wins if the minimum lies above it. An unset limit constrains
// nothing.
foundation::WallTime DatePicker::clamp(foundation::WallTime d) const {
    if (min_ && d < *min_) d = *min_;
    if (max_ && d > *max_) d = *max_;
    return d;
}

void DatePicker::setDate(foundation::WallTime d, bool) { date_ = clamp(d); }

// Moving a limit can move the date too, without sending ValueChanged.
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
    if (mode_ == DatePickerMode::CountDownTimer) return std::to_string(static_cast<long>(countDown_)) + "s";
    auto at = foundation::localTimeIn(date_, timeZone_);
    char buf[48];
    if (mode_ == DatePickerMode::Date) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", at.year, at.month, at.day);
    else if (mode_ == DatePickerMode::Time) std::snprintf(buf, sizeof buf, "%02d:%02d", at.hour, at.minute);
    else std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", at.year, at.month, at.day, at.hour, at.minute);
    return buf;
}

std::vector<DateWheel> DatePicker::wheels() const {
    switch (mode_) {
    case DatePickerMode::Date: return {DateWheel::Year, DateWheel::Month, DateWheel::DayOfMonth};
    case DatePickerMode::Time: return {DateWheel::Hour, DateWheel::Minute};
    case DatePickerMode::DateAndTime: return {DateWheel::Day, DateWheel::Hour, DateWheel::Minute};
    case DatePickerMode::CountDownTimer: return {DateWheel::CountDownHours, DateWheel::CountDownMinutes};
    }
    return {};
}

Rect DatePicker::rectForWheel(int wheel) const {
    auto n = static_cast<int>(wheels().size());
    // This check also keeps the division below from seeing n as zero. With width 320 and two
    // wheels, wheel 1 gets x 160 and width 160.
    if (wheel < 0 || wheel >= n) return {};
    double w = bounds().width() / n;
    return {w * wheel, 0, w, bounds().height()};
}

namespace {
// The remainder of a negative number is negative in C++, so n is added before a second remainder:
// wrap(-1, 12) goes -1, 11, 11.
int wrap(int v, int n) { return ((v % n) + n) % n; }

int daysInMonth(int year, int month0) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month0 == 1 && leap ? 29 : kDays[month0];
}
} // namespace

void DatePicker::turnWheel(int wheel, int rows) {
    auto all = wheels();
    if (wheel < 0 || wheel >= static_cast<int>(all.size()) || rows == 0) return;
    DateWheel kind = all[static_cast<std::size_t>(wheel)];
    int step = std::max(1, minuteInterval_);
    if (kind == DateWheel::CountDownHours || kind == DateWheel::CountDownMinutes) {
        // Leftover seconds are dropped here. With 6600 s and a step of 15, one row on the minute
        // wheel takes 1 h 50 min to 45 + 15 = 60, which wraps to 0 and leaves 3600 s; the hour
        // does not carry.
        int total = static_cast<int>(countDown_) / 60;
        int hours = total / 60, minutes = total % 60;
        if (kind == DateWheel::CountDownHours) hours = wrap(hours + rows, 24);
        else minutes = wrap(minutes / step * step + rows * step, 60);
        countDown_ = (hours * 60 + minutes) * 60.0;
        sendActionsForControlEvents(ValueChanged);
        return;
    }
    // Whole seconds go through the calendar; the fraction stays.
    auto whole = std::chrono::floor<std::chrono::seconds>(date_);
    auto at = foundation::localTimeIn(whole, timeZone_);
    switch (kind) {
    case DateWheel::Year: at.year += rows; break;
    // Wrapping leaves the year alone: December plus one row gives January of the same year.
    case DateWheel::Month: at.month = 1 + wrap(at.month - 1 + rows, 12); break;
    case DateWheel::DayOfMonth: at.day = 1 + wrap(at.day - 1 + rows, daysInMonth(at.year, at.month - 1)); break;
    case DateWheel::Day: at.day += rows; break;
    case DateWheel::Hour: at.hour = wrap(at.hour + rows, 24); break;
    case DateWheel::Minute: at.minute = wrap(at.minute / step * step + rows * step, 60); break;
    default: break;
    }
    // A month or year without the day (31 March to February) keeps its last day.
    if (kind == DateWheel::Year || kind == DateWheel::Month) at.day = std::min(at.day, daysInMonth(at.year, at.month - 1));
    auto turned = foundation::wallTimeIn(at, timeZone_);
    // Without a result from the conversion the date stays and no event is sent.
    if (!turned) return;
    userSetDate(*turned + (date_ - whole));
}

void DatePicker::touchesBegan(const Touches& t) {
    if (t.empty() || !isEnabled()) return;
    std::vector<Rect> columns;
    for (int i = 0; i < static_cast<int>(wheels().size()); ++i) columns.push_back(rectForWheel(i));
    touch_.began(t.front().locationInView(this), columns);
}

void DatePicker::touchesMoved(const Touches& t) {
    if (!t.empty()) touch_.moved(t.front().locationInView(this));
}

void DatePicker::touchesEnded(const Touches& t) {
    if (t.empty()) return;
    auto turn = touch_.ended(t.front().locationInView(this), bounds().midY(), kRowHeight);
    if (turn) turnWheel(turn->first, turn->second);
}

void DatePicker::touchesCancelled(const Touches&) { touch_.cancel(); }

} // namespace ui
