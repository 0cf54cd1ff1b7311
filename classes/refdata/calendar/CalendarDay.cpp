/*
 * Turns day cells into text or points in time; a cell whose day gives no time is skipped, so the
 * list may come out shorter than the input, even empty.
 */
#include "classes/refdata/calendar/CalendarDay.h"

#include "classes/refdata/calendar/CalendarStringUtil.h"

std::string CalendarDay::description() const { return CalendarStringUtil::cfGregorianDateToString(nowDate); }

std::optional<std::vector<CalendarDay::Date>> CalendarDay::toCFGregorianDateArray(const std::vector<CalendarDay>& days) {
    if (days.empty()) return std::nullopt;
    std::vector<Date> out;
    for (const auto& d : days)
        if (auto t = CalendarStringUtil::nsDateForCFGregorianDate(d.nowDate)) out.push_back(*t);
    return out;
}
