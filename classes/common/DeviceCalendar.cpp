/*
 * Converts between instants, calendar fields and date texts by way of ICU. Field arithmetic uses
 * one calendar per thread, and texts use a per-thread cache of formatters, so no ICU object is
 * shared between threads. Those objects keep their state from one call to the next: each method
 * therefore sets the time, or clears the fields, and sets the leniency it depends on before using
 * them. Day counts come from plain integer arithmetic on the local dates.
 */
#include "classes/common/DeviceCalendar.h"

#include <cmath>
#include <map>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"

namespace {

using Date = DeviceCalendar::Date;

// ICU counts milliseconds since 1970 in a double; anything finer is dropped here.
UDate toUDate(Date d) {
    return static_cast<UDate>(
        std::chrono::duration_cast<std::chrono::milliseconds>(d.time_since_epoch()).count());
}

// Years a text can name reach far beyond the clock's span: those are held at its ends.
Date fromUDate(UDate u) { return foundation::wallTimeFromMilliseconds(std::floor(u)); }

icu::Locale deviceLocale() {
    icu::Locale loc(foundation::Locale::currentIdentifier().c_str());
    UErrorCode st = U_ZERO_ERROR;
    loc.setKeywordValue("calendar", "gregorian", st); // the patterns always mean Gregorian years
    return loc;
}

// One lenient calendar per thread, re-zoned when a test changes the device time zone.
icu::Calendar& threadCalendar() {
    thread_local std::unique_ptr<icu::GregorianCalendar> cal;
    thread_local std::string zone;
    std::string tz = foundation::Locale::timeZoneId();
    // Rebuilt only when the zone changes. The region is taken at that moment too, but a change of
    // region alone does not rebuild the calendar.
    if (!cal || tz != zone) {
        UErrorCode st = U_ZERO_ERROR;
        cal = std::make_unique<icu::GregorianCalendar>(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(tz)), deviceLocale(), st);
        zone = tz;
    }
    // make() relies on leniency to roll out-of-range parts over.
    cal->setLenient(true);
    return *cal;
}

// Formatters are costly to build and not safe to share between threads: each thread keeps the
// few it has used, keyed by pattern, zone and region.
icu::SimpleDateFormat* formatter(const std::string& pattern, const std::string& tz = foundation::Locale::timeZoneId()) {
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> cache;
    // The line breaks keep the three parts apart, so different combinations do not run together
    // into one key.
    const std::string cacheKey = pattern + '\n' + tz + '\n' + foundation::Locale::currentIdentifier();
    auto it = cache.find(cacheKey);
    if (it != cache.end()) return it->second.get();
    UErrorCode st = U_ZERO_ERROR;
    auto f = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                     deviceLocale(), st);
    // A failed pattern is not cached; the next call tries to build it again.
    if (U_FAILURE(st)) return nullptr;
    f->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(tz)));
    // Emptying the whole cache keeps it at 32 entries at most. It also destroys the formatters
    // handed out earlier, so callers use the pointer at once and do not keep it.
    if (cache.size() >= 32) cache.clear();
    return cache.emplace(cacheKey, std::move(f)).first->second.get();
}

bool isNumericField(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'h' || c == 'H' || c == 'm' || c == 's';
}

// ICU's strict calendar refuses "1" for "dd" although the platform reads it; with single
// letters it reads both widths. Only safe when no two number fields touch ("yyyyMMdd" needs
// its widths to split the digits), so such patterns are left alone.
std::optional<std::string> singleWidthPattern(const std::string& pattern) {
    std::string out;
    bool quoted = false;
    char prevField = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\'') quoted = !quoted;
        if (!quoted && isNumericField(c)) {
            // "yyyyMMdd" ends here at the first "M", since the field before it was "y" with
            // nothing between them.
            if (prevField && prevField != c) return std::nullopt; // abutting number fields
            // Year letters keep their count, as "yy" and "yyyy" read differently: "yyyy-MM-dd"
            // becomes "yyyy-M-d".
            if (c != 'y' && prevField == c) continue;             // "MM" -> "M"
            prevField = c;
        } else {
            // A separator, a quote or quoted text ends the run, so the next number field does not
            // touch the last one.
            prevField = 0;
        }
        out += c;
    }
    // An unchanged pattern gives nothing, which spares parse() a second identical attempt.
    return out == pattern ? std::nullopt : std::optional<std::string>(out);
}

std::optional<Date> parseWith(const std::string& text, const std::string& pattern) {
    auto f = formatter(pattern);
    if (!f) return std::nullopt;
    // The order matters: setLenient also makes the calendar lenient, and the next line takes that
    // back. Text matching stays tolerant while a date such as 30 February is refused.
    f->setLenient(true);
    f->setCalendarLenient(false);
    icu::ParsePosition pos(0);
    UDate u = f->parse(icu::UnicodeString::fromUTF8(text), pos);
    // Only an error or no progress at all counts as failure; the end position is not compared with
    // the text's length, so trailing text passes.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() == 0) return std::nullopt;
    return fromUDate(u);
}

// Days from 1 January 1970 to the given date. Years are counted from March, which puts the leap
// day at the end, and grouped into eras of 400 years, or 146097 days. For 1 January 1970 the year
// becomes 1969, era 4, year of era 369, day of year 306 and day of era 135080; 584388 + 135080 -
// 719468 is 0.
long long civilDays(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

UCalendarDateFields icuField(DeviceCalendar::Unit unit) {
    switch (unit) {
    case DeviceCalendar::Unit::Year: return UCAL_YEAR;
    case DeviceCalendar::Unit::Month: return UCAL_MONTH;
    case DeviceCalendar::Unit::Day: return UCAL_DATE;
    case DeviceCalendar::Unit::Hour: return UCAL_HOUR_OF_DAY;
    case DeviceCalendar::Unit::Minute: return UCAL_MINUTE;
    case DeviceCalendar::Unit::Second: return UCAL_SECOND;
    }
    return UCAL_DATE;
}

} // namespace

std::string DeviceCalendar::format(Date date, const std::string& pattern) {
    return formatIn(date, pattern, foundation::Locale::timeZoneId());
}

std::string DeviceCalendar::formatIn(Date date, const std::string& pattern, const std::string& zone) {
    if (pattern.empty()) return "";
    auto f = formatter(pattern, zone);
    if (!f) return "";
    // parseWith leaves the shared formatter's calendar strict, so it is set back before
    // formatting.
    f->setCalendarLenient(true);
    icu::UnicodeString out;
    f->format(toUDate(date), out);
    std::string s;
    out.toUTF8String(s);
    return s;
}

std::optional<Date> DeviceCalendar::parse(const std::string& text, const std::string& pattern) {
    if (text.empty() || pattern.empty()) return std::nullopt;
    if (auto d = parseWith(text, pattern)) return d;
    // Reached when the full pattern fails: "2024-5-1" under "yyyy-MM-dd" gets its second chance as
    // "yyyy-M-d".
    if (auto single = singleWidthPattern(pattern)) return parseWith(text, *single);
    return std::nullopt;
}

DeviceCalendar::Fields DeviceCalendar::fields(Date date) {
    icu::Calendar& cal = threadCalendar();
    UErrorCode st = U_ZERO_ERROR;
    cal.setTime(toUDate(date), st);
    Fields f;
    f.year = cal.get(UCAL_EXTENDED_YEAR, st);
    // ICU numbers months from 0, so January's 0 becomes 1; make() takes the 1 off again.
    f.month = cal.get(UCAL_MONTH, st) + 1;
    f.day = cal.get(UCAL_DATE, st);
    f.hour = cal.get(UCAL_HOUR_OF_DAY, st);
    f.minute = cal.get(UCAL_MINUTE, st);
    f.second = cal.get(UCAL_SECOND, st);
    f.weekday = cal.get(UCAL_DAY_OF_WEEK, st);
    return f;
}

Date DeviceCalendar::make(int year, int month, int day, int hour, int minute, double second) {
    icu::Calendar& cal = threadCalendar();
    // Without this, fields left from the thread's previous calculation could take part in the new
    // date.
    cal.clear();
    cal.set(UCAL_EXTENDED_YEAR, year);
    cal.set(UCAL_MONTH, month - 1);
    cal.set(UCAL_DATE, day);
    cal.set(UCAL_HOUR_OF_DAY, hour);
    cal.set(UCAL_MINUTE, minute);
    int whole = static_cast<int>(std::floor(second));
    cal.set(UCAL_SECOND, whole);
    // Rounding can reach 1000, as with 59.9996 seconds; the lenient calendar carries that into the
    // next second.
    cal.set(UCAL_MILLISECOND, static_cast<int>(std::lround((second - whole) * 1000)));
    UErrorCode st = U_ZERO_ERROR;
    return fromUDate(cal.getTime(st));
}

Date DeviceCalendar::add(Date date, Unit unit, int n) {
    icu::Calendar& cal = threadCalendar();
    UErrorCode st = U_ZERO_ERROR;
    cal.setTime(toUDate(date), st);
    // ICU holds the day within the target month: 31 January plus one month is the last day of
    // February.
    cal.add(icuField(unit), n, st);
    UDate u = cal.getTime(st);
    return U_FAILURE(st) ? date : fromUDate(u);
}

long long DeviceCalendar::daysBetween(Date from, Date to) {
    Fields a = fields(from), b = fields(to);
    long long days = civilDays(b.year, b.month, b.day) - civilDays(a.year, a.month, a.day);
    // A day is whole only once the clock has come round to the starting time of day again.
    auto timeOfDay = [](const Fields& f) { return (f.hour * 60 + f.minute) * 60 + f.second; };
    auto subMillis = [](Date d) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d.time_since_epoch()).count();
        // The remainder of a negative count is negative; this brings it into 0 to 999, so -1
        // becomes 999.
        return ((ms % 1000) + 1000) % 1000;
    };
    long long ta = timeOfDay(a) * 1000LL + subMillis(from);
    long long tb = timeOfDay(b) * 1000LL + subMillis(to);
    // From 1 May 18:00 to 3 May 09:00 the dates differ by 2, but only 1 whole day has passed. The
    // next line mirrors this for the reverse direction, turning -2 into -1.
    if (days > 0 && tb < ta) --days;
    if (days < 0 && tb > ta) ++days;
    return days;
}

long long DeviceCalendar::calendarDaysBetween(Date from, Date to) {
    Fields a = fields(from), b = fields(to);
    return civilDays(b.year, b.month, b.day) - civilDays(a.year, a.month, a.day);
}

int DeviceCalendar::yearsBetween(Date from, Date to) {
    icu::Calendar& cal = threadCalendar();
    UErrorCode st = U_ZERO_ERROR;
    cal.setTime(toUDate(from), st);
    // Counts completed years only: 2 May 2000 to 1 May 2018 gives 17. The call also moves the
    // calendar's time, which does no harm as its other users set their own first.
    int years = cal.fieldDifference(toUDate(to), UCAL_YEAR, st);
    return U_FAILURE(st) ? 0 : years;
}
