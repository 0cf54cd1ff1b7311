/*
 * Puts the calendars' own rules on top of the shared text and device-calendar helpers, to which
 * the plain conversions are simply passed on. Day arithmetic on a record goes through a point in
 * time: the record is placed at a fixed hour, the days are added, and the result is read back as a
 * record.
 */
#include "classes/refdata/calendar/CalendarStringUtil.h"

#include "classes/common/DeviceCalendar.h"
#include "classes/common/StringUtil.h"

std::optional<CalendarStringUtil::Date> CalendarStringUtil::formatterStringToDate(
    const std::string& text, const std::string& pattern) {
    return StringUtil::formatterStringToDate(text, pattern);
}

std::string CalendarStringUtil::formatterDateToString(std::optional<Date> date, const std::string& pattern) {
    return StringUtil::formatterDateToString(date, pattern);
}

std::string CalendarStringUtil::trim(const nlohmann::json& value) {
    // The type is tested first because get would throw on a value that is not a text.
    return value.is_string() ? StringUtil::trimForSide(value.get<std::string>()) : "";
}

// A number or a dictionary counts as empty too, since trim gives "" for it.
bool CalendarStringUtil::isEmpty(const nlohmann::json& value) { return trim(value).empty(); }

std::string CalendarStringUtil::cfGregorianDateToString(const CFGregorianDate& date) {
    return StringUtil::cfGregorianDateToString(date);
}

std::string CalendarStringUtil::cfGregorianDateToStringYMD(const CFGregorianDate& date) {
    return StringUtil::cfGregorianDateToStringYMD(date);
}

std::string CalendarStringUtil::cfGregorianDateToString(const CFGregorianDate& date,
                                                        const std::string& pattern) {
    return StringUtil::cfGregorianDateToString(date, pattern);
}

std::optional<CalendarStringUtil::Date> CalendarStringUtil::nsDateForCFGregorianDate(
    const CFGregorianDate& date) {
    // The hour is set on a copy, so the caller's record keeps its own time.
    CFGregorianDate at = date;
    at.hour = 11;
    at.minute = 1;
    at.second = 1;
    return StringUtil::nsDateForCFGregorianDate(at);
}

CFGregorianDate CalendarStringUtil::stringDateToCFGregorianDate(const std::string& text) {
    return StringUtil::stringDateToCFGregorianDate(text);
}

CFGregorianDate CalendarStringUtil::cfGregorianDateForNSDate(Date date) {
    return StringUtil::cfGregorianDateForNSDate(date);
}

CalendarStringUtil::Date CalendarStringUtil::addDateByNsdate(Date date, int days) {
    return DeviceCalendar::addDays(date, days);
}

CFGregorianDate CalendarStringUtil::addDateByCfdate(const CFGregorianDate& date, int days) {
    auto d = nsDateForCFGregorianDate(date);
    // A record that cannot be placed in time comes back unchanged, with no sign to the caller that
    // nothing was added.
    if (!d) return date;
    return cfGregorianDateForNSDate(DeviceCalendar::addDays(*d, days));
}

std::string CalendarStringUtil::fillIntegers(const std::string& pattern, std::initializer_list<int> values) {
    std::string out;
    auto it = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Checking the length before looking ahead lets a "%" at the very end be copied as text.
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'i' || pattern[i + 1] == 'd') &&
            it != values.end()) {
            // "%d-%d" with only 5 gives "5-%d": a placeholder with no number left stays as
            // written, and surplus numbers are ignored.
            out += std::to_string(*it++);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
