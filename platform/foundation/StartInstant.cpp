#include "platform/foundation/StartInstant.h"

#include <cstdio>

namespace foundation {

std::optional<WallTime> parseInstant(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    char sep = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &used) != 6 ||
        (sep != 'T' && sep != ' ') || used != 16)
        return std::nullopt;
    std::string rest = text.substr(16);
    if (rest.size() >= 3 && rest[0] == ':') {
        int n = 0;
        if (std::sscanf(rest.c_str(), ":%2d%n", &s, &n) != 1 || n != 3) return std::nullopt;
        rest.erase(0, 3);
    }
    int offset = 0; // minutes east of UTC
    if (rest != "Z") {
        int oh = 0, om = 0, n = 0;
        if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') ||
            std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &oh, &om, &n) != 2 || n != 5 || oh > 14 || om > 59)
            return std::nullopt;
        offset = (rest[0] == '-' ? -1 : 1) * (oh * 60 + om);
    }
    const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (!day.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return WallTime(std::chrono::sys_days(day)) + std::chrono::hours(h) + std::chrono::minutes(mi - offset) +
           std::chrono::seconds(s);
}

void startClockAt(WallTime instant, bool manual) {
    if (manual) {
        auto* clock = new ManualClock(instant);
        clock->setAwaitsOutsideWork(true);
        Clock::install(clock);
    } else {
        Clock::install(new ShiftedClock(instant - std::chrono::system_clock::now()));
    }
}

} // namespace foundation
