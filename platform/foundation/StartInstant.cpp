#include "platform/foundation/StartInstant.h"

#include <string_view>

namespace foundation {

namespace {

enum class Reading { Instant, NotOne, OutOfRange };

// The number written by exactly `count` digits at `at`; nothing for a sign, a space or any
// other character (scanf would take "-1" or " 1" for two digits).
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int n = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

bool charAt(std::string_view text, std::size_t at, std::string_view oneOf) {
    return at < text.size() && oneOf.find(text[at]) != std::string_view::npos;
}

Reading read(std::string_view text, WallTime& out) {
    using namespace std::chrono;
    const auto y = digitsAt(text, 0, 4), mo = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2),
               h = digitsAt(text, 11, 2), mi = digitsAt(text, 14, 2);
    if (!y || !mo || !d || !h || !mi || !charAt(text, 4, "-") || !charAt(text, 7, "-") ||
        !charAt(text, 10, "T ") || !charAt(text, 13, ":"))
        return Reading::NotOne;
    std::size_t at = 16;
    int s = 0;
    if (charAt(text, at, ":")) {
        const auto secs = digitsAt(text, at + 1, 2);
        if (!secs) return Reading::NotOne;
        s = *secs;
        at += 3;
    }
    int offset = 0; // minutes east of UTC
    const std::string_view zone = text.substr(at);
    if (zone != "Z") {
        const auto oh = digitsAt(zone, 1, 2), om = digitsAt(zone, 4, 2);
        if (zone.size() != 6 || !charAt(zone, 0, "+-") || !charAt(zone, 3, ":") || !oh || !om || *oh > 14 || *om > 59)
            return Reading::NotOne;
        offset = (zone[0] == '-' ? -1 : 1) * (*oh * 60 + *om);
    }
    const year_month_day day{year{*y}, month{static_cast<unsigned>(*mo)}, std::chrono::day{static_cast<unsigned>(*d)}};
    if (!day.ok() || *h > 23 || *mi > 59 || s > 59) return Reading::NotOne;
    // Reckoned in seconds, which hold any four-digit year, before it becomes the clock's time.
    const sys_seconds instant = sys_days(day) + hours(*h) + minutes(*mi - offset) + std::chrono::seconds(s);
    if (instant < sys_days(year{kFirstStartYear} / January / 1) ||
        instant >= sys_days(year{kLastStartYear + 1} / January / 1))
        return Reading::OutOfRange;
    out = time_point_cast<WallTime::duration>(instant);
    return Reading::Instant;
}

} // namespace

std::optional<WallTime> parseInstant(const std::string& text) {
    WallTime at;
    if (read(text, at) != Reading::Instant) return std::nullopt;
    return at;
}

std::string instantRefusal(const std::string& text) {
    WallTime at;
    switch (read(text, at)) {
    case Reading::Instant: return {};
    case Reading::OutOfRange:
        return "wants an instant in the years " + std::to_string(kFirstStartYear) + " to " +
               std::to_string(kLastStartYear) + ", not \"" + text + "\"";
    case Reading::NotOne: break;
    }
    return "wants YYYY-MM-DDTHH:MM[:SS] with Z or an offset (+08:00), not \"" + text + "\"";
}

WallTime ShiftedClock::wallNow() const {
    // The wall's time since the start is small (either way: the wall may be set back); at the
    // ends of what the clock holds the time stays there instead of wrapping.
    const auto since = RealClock::wallNow() - wallAtStart_;
    if (since > WallTime::duration::zero() && start_ > WallTime::max() - since) return WallTime::max();
    if (since < WallTime::duration::zero() && start_ < WallTime::min() - since) return WallTime::min();
    return start_ + since;
}

void startClockAt(WallTime instant, bool manual) {
    if (manual) {
        auto* clock = new ManualClock(instant);
        clock->setAwaitsOutsideWork(true);
        Clock::install(clock);
    } else {
        Clock::install(new ShiftedClock(instant));
    }
}

} // namespace foundation
