#pragma once
// The Gregorian calendar and the date patterns of the device: every local date and every date
// text of the client goes through here, in foundation::Locale's time zone and region. Patterns
// are the platform's Unicode patterns ("yyyy" is the calendar year, "hh" the hour of the half
// day). ICU does the work; its headers stay in the .cpp.
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

class DeviceCalendar {
public:
    using Date = foundation::WallTime;

    struct Fields {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        int weekday = 0; // 1 Sunday .. 7 Saturday, as the platform counts
    };
    // Date parts of add(): the platform's calendar units.
    enum class Unit { Year, Month, Day, Hour, Minute, Second };

    // "" for an empty pattern.
    static std::string format(Date date, const std::string& pattern);
    // The same in another zone (an IANA name), for a host that reads its times in its own.
    static std::string formatIn(Date date, const std::string& pattern, const std::string& zone);
    // Reads the text from its start the way the platform's formatter does: numbers may carry
    // fewer digits than the pattern shows, text after the date is ignored, and an impossible day
    // (30 February) does not read. Nothing for an empty text or pattern.
    static std::optional<Date> parse(const std::string& text, const std::string& pattern);

    static Fields fields(Date date);
    // The local time of those parts; out-of-range parts roll over (31 April is 1 May).
    static Date make(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
    // Calendar arithmetic: a day keeps its wall-clock time across a daylight-saving change.
    static Date add(Date date, Unit unit, int n);
    static Date addDays(Date date, int n) { return add(date, Unit::Day, n); }
    // Whole days (whole years) from `from` to `to`, signed, as the calendar counts them.
    static long long daysBetween(Date from, Date to);
    static int yearsBetween(Date from, Date to);
    // Days between the two local calendar days, whatever the times of day.
    static long long calendarDaysBetween(Date from, Date to);

    static Date now() { return foundation::Clock::current().wallNow(); }
};
