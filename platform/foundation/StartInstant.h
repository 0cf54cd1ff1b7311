#pragma once
// A program started as if on another day (a demo played at a chosen instant): the instant read
// from its command line, and a real clock whose calendar time runs on from it while timers keep
// the machine's own monotonic time.
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

namespace foundation {

// "YYYY-MM-DDTHH:MM[:SS]" with "Z" or an offset "+HH:MM" / "-HH:MM" (a space may stand for the
// "T"); nothing for any other text or a day the calendar does not have.
std::optional<WallTime> parseInstant(const std::string& text);

// Calendar time moved by a fixed amount from the wall's; monotonic time is the machine's.
class ShiftedClock : public RealClock {
public:
    explicit ShiftedClock(WallTime::duration shift) : shift_(shift) {}
    WallTime wallNow() const override { return RealClock::wallNow() + shift_; }

private:
    WallTime::duration shift_;
};

// Installs the clock a program runs on when told to start at `instant`: its own manual clock
// (time moves only when told) starting there, or a real one shifted to it. Never destroyed:
// threads may read it while the process exits.
void startClockAt(WallTime instant, bool manual);

} // namespace foundation
