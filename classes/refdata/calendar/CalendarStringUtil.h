#pragma once
// Conversions of the calendars between the calendar-date record, points in time and date
// texts, in the device's time zone. Days are placed at 11:01:01 local time, well away from
// midnight, so that reading a day back never slips to its neighbour.
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/CFGregorianDate.h"
#include "platform/foundation/Clock.h"

class CalendarStringUtil {
public:
    using Date = foundation::WallTime;

    static std::optional<Date> formatterStringToDate(const std::string& text, const std::string& pattern);
    static std::string formatterDateToString(std::optional<Date> date, const std::string& pattern);
    // Spaces and tabs removed at both ends; "" for null and for anything but a text.
    static std::string trim(const nlohmann::json& value);
    static bool isEmpty(const nlohmann::json& value);
    static std::string cfGregorianDateToString(const CFGregorianDate& date);    // "2014-5-1 0:0:0"
    static std::string cfGregorianDateToStringYMD(const CFGregorianDate& date); // "2014-05-01"
    static std::string cfGregorianDateToString(const CFGregorianDate& date, const std::string& pattern);
    // 11:01:01 of the record's day; nothing when the record names no day.
    static std::optional<Date> nsDateForCFGregorianDate(const CFGregorianDate& date);
    static CFGregorianDate stringDateToCFGregorianDate(const std::string& text);
    static CFGregorianDate cfGregorianDateForNSDate(Date date);
    // Calendar days later, the time of day kept.
    static Date addDateByNsdate(Date date, int days);
    static CFGregorianDate addDateByCfdate(const CFGregorianDate& date, int days);
    // Each "%d" or "%i" of a localised pattern filled with the next number, in order.
    static std::string fillIntegers(const std::string& pattern, std::initializer_list<int> values);
};
