#pragma once
// The Chinese lunar date of a Gregorian day, by the 150-year table (lunar years 1900..2049),
// and the Chinese names around it. Every name comes from the "International" strings table
// with the Chinese text as default. The name lists are built on first use and dropped by
// clearStaticData(); a lock keeps a reader on one thread from seeing a list another drops.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

class Lunar {
public:
    // Nothing for no date and for days before 1900-01-31 or after 2050-01-01 (device zone).
    static std::optional<Lunar> initWithDate(std::optional<foundation::WallTime> date);

    std::int32_t year = 0;
    std::int32_t month = 0; // for a leap month, the number of the month it repeats
    std::int32_t day = 0;
    bool leap = false;

    // "正月初一", "闰四月初一": the key by which lunar festivals are found.
    std::string description() const;
    // The month name with "月" on a first day (never a leap mark), else the day text.
    std::string chinaDay() const;

    static void loadStaticData();
    static void clearStaticData();

    // Table lookups for lunar years 1900..2049; other years read as an empty entry.
    static int yearDays(int year);
    static int leapDays(int year);
    static int leapMonth(int year);
    static int monthDays(int year, int month);
    static std::uint32_t yearInfo(int year);

    static std::string animalsYear(int year);
    static std::string cyclicalm(int n);
    static std::string cyclical(int year);
    static std::string getChinaDayString(int day);
    static std::string getChinaWeekdayString(const std::string& weekdayAbbreviation);
};
