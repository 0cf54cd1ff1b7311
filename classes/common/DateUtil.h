#pragma once
// Calendar-date checks and comparisons, the label under a day in the date pickers, weekday
// names, the age-limit date of the passenger forms and week lists. All static, any thread.
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/CFGregorianDate.h"
#include "platform/foundation/Clock.h"

class DateUtil {
public:
    using Date = foundation::WallTime;

    static bool isCFDateValidForYMD(const CFGregorianDate& date);
    // 1 when the first day is later, -1 when earlier, 0 on the same day.
    static int compareOneCFDate(const CFGregorianDate& first, const CFGregorianDate& second);
    // Two "yyyy-MM-dd" texts: -1 when the first is empty or unreadable, 1 when the second is,
    // else -1, 0 or 1 as the dates compare.
    static int compareOneDate(const nlohmann::json& first, const nlohmann::json& second);
    // The day's festival, else "前天" .. "后天" around today, else the weekday name.
    static std::string getDateRemindInfoForCFDate(const CFGregorianDate& date);
    static std::string getWeekdayByInteger(int weekday); // 1 Monday .. 7 Sunday
    static std::string getWeekdayByDay(Date date);
    // The earliest birth date of someone younger than `years` today: local midnight of the day
    // after today's month and day, `years` years ago.
    static Date getDateSinceTodayByYear(int years);
    // [{"Date": "yyyy-MM-dd", "Week": weekday name}, ...] from `from` to `to` inclusive; null
    // when either does not read or `from` is later.
    static nlohmann::json getWeekDateListBetween(const std::string& from, const std::string& to);
};
