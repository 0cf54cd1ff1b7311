/*
 * Converts between moments and calendar parts by loading one side into an ICU calendar and reading
 * back the other. Both directions borrow the same cached calendar, one per thread and zone, so
 * each call must overwrite what the last one left in it.
 */
#include "platform/foundation/LocalTime.h"

#include <cmath>
#include <map>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "platform/foundation/Locale.h"

namespace foundation {

namespace {
// A lenient Gregorian calendar per thread and zone: they are costly to build and not safe to
// share between threads.
icu::Calendar& localTimeCalendar(const std::string& zone) {
    thread_local std::map<std::string, std::unique_ptr<icu::GregorianCalendar>> calendars;
    // Resolved on every call, so a changed device zone picks another calendar.
    std::string tz = zone.empty() ? Locale::timeZoneId() : zone;
    auto it = calendars.find(tz);
    if (it == calendars.end()) {
        // Keeps at most eight zones per thread; clearing destroys the calendars, so no returned
        // reference may be held across another call.
        if (calendars.size() >= 8) calendars.clear();
        UErrorCode st = U_ZERO_ERROR;
        auto cal = std::make_unique<icu::GregorianCalendar>(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(tz)), st);
        cal->setLenient(true);
        it = calendars.emplace(tz, std::move(cal)).first;
    }
    return *it->second;
}
} // namespace

LocalTime localTimeIn(WallTime t, const std::string& zone) {
    icu::Calendar& cal = localTimeCalendar(zone);
    UErrorCode st = U_ZERO_ERROR;
    // Floor, not truncation: half a millisecond before 1970 becomes -1, which reads as 23:59:59
    // UTC in 1969.
    auto ms = std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
    cal.setTime(static_cast<UDate>(ms), st);
    LocalTime parts;
    parts.year = cal.get(UCAL_EXTENDED_YEAR, st);
    parts.month = cal.get(UCAL_MONTH, st) + 1;
    parts.day = cal.get(UCAL_DATE, st);
    parts.hour = cal.get(UCAL_HOUR_OF_DAY, st);
    parts.minute = cal.get(UCAL_MINUTE, st);
    parts.second = cal.get(UCAL_SECOND, st);
    return parts;
}

std::optional<WallTime> wallTimeIn(const LocalTime& parts, const std::string& zone) {
    icu::Calendar& cal = localTimeCalendar(zone);
    // Drops the fields and milliseconds of the previous use, which would otherwise leak into the
    // result.
    cal.clear();
    cal.set(UCAL_EXTENDED_YEAR, parts.year);
    cal.set(UCAL_MONTH, parts.month - 1);
    cal.set(UCAL_DATE, parts.day);
    cal.set(UCAL_HOUR_OF_DAY, parts.hour);
    cal.set(UCAL_MINUTE, parts.minute);
    cal.set(UCAL_SECOND, parts.second);
    UErrorCode st = U_ZERO_ERROR;
    UDate u = cal.getTime(st);
    if (U_FAILURE(st)) return std::nullopt;
    return wallTimeFromMilliseconds(std::floor(u));
}

} // namespace foundation
