/*
 * Works on dates in two forms: year, month and day triples, compared without any time zone, and
 * instants, which DeviceCalendar splits and builds in the device's zone. Texts are read through
 * StringUtil, and weekday names come from the localized strings.
 */
#include "classes/common/DateUtil.h"

#include <tuple>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/FestivalLookup.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"

namespace {

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

} // namespace

bool DateUtil::isCFDateValidForYMD(const CFGregorianDate& date) {
    // The month is checked first because daysInMonth uses it as an array index.
    return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= daysInMonth(date.year, date.month);
}

int DateUtil::compareOneCFDate(const CFGregorianDate& first, const CFGregorianDate& second) {
    auto key = [](const CFGregorianDate& d) {
        return std::tuple<int, int, int>(d.year, d.month, d.day);
    };
    return key(first) > key(second) ? 1 : key(first) < key(second) ? -1 : 0;
}

int DateUtil::compareOneDate(const nlohmann::json& first, const nlohmann::json& second) {
    auto read = [](const nlohmann::json& v) -> std::optional<Date> {
        if (StringUtil::isObjectEmpty(v) || !v.is_string()) return std::nullopt;
        return StringUtil::formatterStringToDate(v.get<std::string>(), "yyyy-MM-dd");
    };
    // The first text decides before the second is read, so two unreadable texts give -1. A JSON
    // value that is no string counts as unreadable.
    auto a = read(first);
    if (!a) return -1;
    auto b = read(second);
    if (!b) return 1;
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

std::string DateUtil::getDateRemindInfoForCFDate(const CFGregorianDate& date) {
    std::string festival = FestivalLookup::festivalOf(date);
    if (!festival.empty()) return festival;
    std::string relative = StringUtil::formatDateComment(StringUtil::cfGregorianDateToStringYMD(date));
    if (!relative.empty()) return relative;
    auto d = StringUtil::nsDateForCFGregorianDate(date);
    return d ? getWeekdayByDay(*d) : "";
}

std::string DateUtil::getWeekdayByInteger(int weekday) {
    // The number completes the key: 3 asks for "common_components_calendar_020003".
    return localized("common_components_calendar_02000" + std::to_string(weekday), "星期");
}

std::string DateUtil::getWeekdayByDay(Date date) {
    int gregorian = DeviceCalendar::fields(date).weekday; // 1 Sunday .. 7 Saturday
    // Turns the Sunday-first count into a Monday-first one: Sunday 1 becomes 7, Monday 2 becomes
    // 1.
    return getWeekdayByInteger(gregorian == 1 ? 7 : gregorian - 1);
}

DateUtil::Date DateUtil::getDateSinceTodayByYear(int years) {
    auto today = DeviceCalendar::fields(DeviceCalendar::now());
    const int y = today.year - years, m = today.month, d = today.day;
    // Starts from the next day; the switch corrects it only at a month's end.
    int ry = y, rm = m, rd = d + 1;
    switch (m) {
    case 2:
        // The length is that of February in the target year. On 28 February 2024, 18 years back
        // gives 1 March 2006, but 20 years back gives 29 February 2004. The >= also covers a 29
        // February today when the target year has none.
        if (d >= daysInMonth(y, 2)) rm = 3, rd = 1;
        break;
    case 1: case 3: case 5: case 7: case 8: case 10:
        if (d == 31) rm = m + 1, rd = 1;
        break;
    case 4: case 6: case 9: case 11:
        if (d == 30) rm = m + 1, rd = 1;
        break;
    case 12:
        // 31 December 2024 with 18 years gives 1 January 2007.
        if (d == 31) ry = y + 1, rm = 1, rd = 1;
        break;
    }
    return DeviceCalendar::make(ry, rm, rd);
}

nlohmann::json DateUtil::getWeekDateListBetween(const std::string& from, const std::string& to) {
    auto a = StringUtil::formatterStringToDate(from, "yyyy-MM-dd");
    auto b = StringUtil::formatterStringToDate(to, "yyyy-MM-dd");
    if (!a || !b || *a > *b) return nullptr;
    nlohmann::json list = nlohmann::json::array();
    // Steps by calendar day, not by 24 hours, so a daylight-saving change neither skips nor
    // doubles a date. Equal ends give one entry.
    for (Date day = *a; day <= *b; day = DeviceCalendar::addDays(day, 1))
        list.push_back({{"Date", DeviceCalendar::format(day, "yyyy-MM-dd")},
                        {"Week", getWeekdayByDay(day)}});
    return list;
}
