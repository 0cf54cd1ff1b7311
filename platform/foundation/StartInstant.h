#pragma once
// A program started as if on another day (a demo played at a chosen instant): the instant read
// from its command line, and a real clock whose calendar time runs on from it while timers keep
// the machine's own monotonic time.
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

namespace foundation {

// The years a start instant may fall in. The calendar clock holds only 1677-09-21 to
// 2262-04-11; whole years inside that leave a program started at either end months to run.
inline constexpr int kFirstStartYear = 1678;
inline constexpr int kLastStartYear = 2261;

// "YYYY-MM-DDTHH:MM[:SS]" with "Z" or an offset "+HH:MM" / "-HH:MM" (a space may stand for the
// "T"), every field in digits; nothing for any other text, a day the calendar does not have, or
// an instant outside the years above.
std::optional<WallTime> parseInstant(const std::string& text);
// Why `text` is no start instant, said after the option that gave it ("wants ..."); empty when
// it is one.
std::string instantRefusal(const std::string& text);

// Calendar time that runs on from `start` as the wall's does, read as the start plus the
// wall's time since: a start centuries from today never makes an offset the clock cannot hold.
class ShiftedClock : public RealClock {
public:
    explicit ShiftedClock(WallTime start) : start_(start), wallAtStart_(RealClock::wallNow()) {}
    WallTime wallNow() const override;

private:
    WallTime start_;
    WallTime wallAtStart_;
};

// Installs the clock a program runs on when told to start at `instant`: its own manual clock
// (time moves only when told) starting there, or a real one shifted to it. Never destroyed:
// threads may read it while the process exits.
void startClockAt(WallTime instant, bool manual);

} // namespace foundation
