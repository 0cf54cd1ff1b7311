#pragma once
// The platform's Gregorian date record, passed by value between the date utilities and the
// calendars. Code that builds one leaves the time fields 0 unless it says otherwise.
#include <cstdint>

struct CFGregorianDate {
    std::int32_t year = 0;
    std::int8_t month = 0;
    std::int8_t day = 0;
    std::int8_t hour = 0;
    std::int8_t minute = 0;
    double second = 0;

    bool operator==(const CFGregorianDate&) const = default;
};

inline CFGregorianDate makeCFGregorianDate(int year, int month, int day) {
    return CFGregorianDate{year, static_cast<std::int8_t>(month), static_cast<std::int8_t>(day), 0,
                           0, 0};
}
