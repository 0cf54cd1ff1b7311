#pragma once
// Wall-clock time in a named time zone, the way the device's calendar counts it. Controls that
// show or turn dates use this so that they agree with the device zone rather than the zone the
// process happens to run in. ICU does the work; its headers stay in the .cpp.
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

namespace foundation {

// The parts a clock on the wall shows; month 1..12, day 1..31.
struct LocalTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// What a clock in the zone ("" for the device zone) shows at the moment, to the whole second.
LocalTime localTimeIn(WallTime t, const std::string& zone);

// The moment a clock in the zone ("" for the device zone) shows those parts. Out-of-range parts
// roll over (31 April is 1 May); a time a daylight-saving change skips is counted on from the
// offset before the change, as the device's calendar does. Held at the clock's span; nothing
// when the calendar cannot place them at all.
std::optional<WallTime> wallTimeIn(const LocalTime& parts, const std::string& zone);

} // namespace foundation
