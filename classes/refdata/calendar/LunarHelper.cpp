/*
 * Finds the festival name of a day by looking up its month and day in a solar table and its lunar
 * date text in a lunar one, with a rank table to settle days that have both. Walking a whole year
 * this way fills a per-year dictionary, which is kept in memory and saved to a file for each
 * language. The tables and years share one state behind a recursive mutex. Lookups through the
 * cached path stay empty until loadData() or a year build has created the year dictionary; the
 * direct path builds what it needs.
 */
#include "classes/refdata/calendar/LunarHelper.h"

#include <cstdio>
#include <mutex>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/calendar/CalendarDataCacheUtil.h"
#include "classes/refdata/calendar/CalendarStringUtil.h"
#include "classes/refdata/calendar/Lunar.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

using foundation::Value;

namespace {

using Table = std::map<std::string, std::string>;

struct State {
    // Recursive because loading nests on one thread: loadData() builds years, each day of which
    // goes back through the lookups that lock again. Where both locks are held, this one is taken
    // before Lunar's.
    std::recursive_mutex mutex;
    std::optional<Table> lunar;    // lunar date text -> name
    std::optional<Table> solar;    // "MMdd" -> name
    std::optional<Table> priority; // name -> rank text
    std::optional<std::map<std::string, LunarHelper::YearFestivals>> years;
};

State& state() {
    static State s;
    static std::once_flag joined;
    // Registered once, however often the state is cleared, so a restart drops the loaded data.
    std::call_once(joined, [] { foundation::Sandbox::onRestart([] { LunarHelper::clearLoadData(); }); });
    return s;
}

std::string key(int n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "common_components_calendar_%05d", n);
    return buf;
}

// The caller must hold the mutex. Each table is built only if absent, so this can also fill in a
// single missing one.
void buildTablesLocked(State& s) {
    if (!s.lunar) {
        Table t;
        const std::pair<const char*, const char*> rows[] = {
            {"春节", "正月初一"}, {"元宵节", "正月十五"}, {"端午节", "五月初五"},
            {"中秋节", "八月十五"}, {"重阳节", "九月初九"}};
        // Keys go in pairs, name then date: 1016 and 1017 for the first row, 1024 and 1025 for the
        // last. The localized date must equal the text Lunar::description() builds, or the
        // festival is not found. That text starts with "闰" in a leap month, so festivals do not
        // repeat there.
        int k = 1016;
        for (auto [name, date] : rows) {
            t[localized(key(k + 1), date)] = localized(key(k), name);
            k += 2;
        }
        s.lunar = std::move(t);
    }
    if (!s.solar) {
        const std::pair<const char*, const char*> rows[] = {
            {"0101", "元旦"},   {"0308", "妇女节"}, {"0405", "清明节"}, {"0501", "劳动节"},
            {"0504", "青年节"}, {"0601", "儿童节"}, {"0910", "教师节"}, {"1001", "国庆节"},
            {"1224", "平安夜"}, {"1225", "圣诞节"}};
        Table t;
        // Row order fixes the keys, 1026 to 1035; the rank table below refers to the same numbers.
        int k = 1026;
        for (auto [date, name] : rows) t[date] = localized(key(k++), name);
        s.solar = std::move(t);
    }
    if (!s.priority) {
        const std::pair<int, const char*> rows[] = {
            {1016, "春节"},   {1022, "中秋节"}, {1026, "元旦"},   {1028, "清明节"},
            {1029, "劳动节"}, {1033, "国庆节"}, {1018, "元宵节"}, {1020, "端午节"},
            {1024, "重阳节"}, {1027, "妇女节"}, {1030, "青年节"}, {1031, "儿童节"},
            {1032, "教师节"}, {1034, "平安夜"}, {1035, "圣诞节"}, {1036, "七夕节"},
            {1037, "情人节"}};
        Table t;
        // Row order is the rank, 1 being the strongest. Names are looked up by the same keys as in
        // the tables above, so they match in any language.
        int rank = 1;
        for (auto [k, name] : rows) t[localized(key(k), name)] = std::to_string(rank++);
        s.priority = std::move(t);
    }
}

// An empty string stands for both a missing table and a missing entry.
std::string lookup(const std::optional<Table>& table, const std::string& k) {
    if (!table) return "";
    auto it = table->find(k);
    return it == table->end() ? "" : it->second;
}

int yearOf(LunarHelper::Date date) {
    return foundation::values::intValue(DeviceCalendar::format(date, "yyyy"));
}

Value toValue(const std::map<std::string, LunarHelper::YearFestivals>& years) {
    Value::Dictionary out;
    for (const auto& [year, days] : years) {
        Value::Dictionary d;
        for (const auto& [mmdd, name] : days) d[mmdd] = name;
        out[year] = Value(std::move(d));
    }
    return Value(std::move(out));
}

// Skips years that are not dictionaries and names that are not text. A year with no usable names
// is still kept, as an empty one, and counts as present.
std::map<std::string, LunarHelper::YearFestivals> fromDictionary(const Value::Dictionary& dict) {
    std::map<std::string, LunarHelper::YearFestivals> out;
    for (const auto& [year, days] : dict) {
        if (!days.dictionary()) continue;
        auto& y = out[year];
        for (const auto& [mmdd, name] : *days.dictionary())
            if (name.text()) y[mmdd] = *name.text();
    }
    return out;
}

// Names are stored already localized, so each language has its own file.
std::string festivalFileName() { return "festivalYearDic.txt" + InternationalUtil::userLanguage(); }

} // namespace

bool LunarHelper::isFestivalLoaded() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lunar && s.solar && s.priority && s.years;
}

void LunarHelper::loadData() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.years) return;
    // Set before anything is built: a nested loadData() call then returns at once instead of
    // recursing. cacheFestivalToFile() replaces this placeholder with what the file holds.
    s.years.emplace();
    buildTablesLocked(s);
    cacheFestivalToFile();
}

// The inner block releases this lock before Lunar's lists are cleared under their own.
void LunarHelper::clearLoadData() {
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        s.lunar.reset();
        s.solar.reset();
        s.priority.reset();
        s.years.reset();
    }
    Lunar::clearStaticData();
}

void LunarHelper::cacheFestivalToFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const std::string file = festivalFileName();
    s.years = fromDictionary(CalendarDataCacheUtil::getDicByCacheFile(file));

    const int year = yearOf(DeviceCalendar::now());
    if (s.years->empty()) {
        // The lower bound is 1901 so that the year before, built first, is still in range.
        const int y = std::clamp(year, 1901, 2049);
        festivalDicByYear(y - 1);
        festivalDicByYear(y);
    } else if (!s.years->count(std::to_string(year))) {
        // Only the current year is added here; the other years from the file are kept.
        festivalDicByYear(std::clamp(year, 1900, 2049));
    }
    // The temporary Value lives until the call returns, so the dictionary pointer taken from it is
    // valid throughout.
    CalendarDataCacheUtil::setDicWith(*toValue(*s.years).dictionary(), file);
    // Building years fills Lunar's name lists; they are dropped here and come back on the next
    // use.
    Lunar::clearStaticData();
}

std::string LunarHelper::festivalValueByKey(const std::string& mmdd) {
    if (mmdd.empty()) return "";
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.solar) loadData();
    // A language-change rebuild may have loaded the year dictionary without this table.
    if (!s.solar) buildTablesLocked(s);
    return lookup(s.solar, mmdd);
}

std::string LunarHelper::lunarFestivalValueByKey(const std::string& lunarDate) {
    if (lunarDate.empty()) return "";
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.lunar) loadData();
    if (!s.lunar) buildTablesLocked(s);
    return lookup(s.lunar, lunarDate);
}

// Looks only among years already held and does not build one; a year not there gives nothing.
std::optional<LunarHelper::YearFestivals> LunarHelper::cacheFestivalYearDicByKey(int year) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.years) loadData();
    auto it = s.years->find(std::to_string(year));
    if (it == s.years->end()) return std::nullopt;
    return it->second;
}

// Throws outside 1900 to 2050. Days before 31 January 1900 or after 1 January 2050 have no lunar
// date, so only solar festivals appear there. A year built here stays in memory until the next
// cacheFestivalToFile() call, which reloads from the file.
LunarHelper::YearFestivals LunarHelper::festivalDicByYear(int year) {
    if (year < 1900 || year > 2050)
        throw NamedException(localized(key(1098), "错误"),
                             localized(key(1038), "只支持1900年到2050年之间的转换"));
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Needed before the walk: with the dictionary present, nested loadData() calls return at once
    // and only missing tables are built.
    if (!s.years) s.years.emplace();
    const std::string yearText = std::to_string(year);
    if (auto it = s.years->find(yearText); it != s.years->end()) return it->second;

    YearFestivals days;
    auto day = DeviceCalendar::parse(yearText + "-01-01", "yyyy-MM-dd");
    // Calendar days, so that a daylight-saving change cannot skip or repeat a day.
    for (; day && yearOf(*day) == year; day = DeviceCalendar::addDays(*day, 1)) {
        std::string name = festivalByNSDate(*day);
        if (!name.empty()) days[DeviceCalendar::format(*day, "MMdd")] = name;
    }
    (*s.years)[yearText] = days;
    return days;
}

LunarHelper::YearFestivals LunarHelper::festivalDicByYearStr(const std::string& year) {
    return festivalDicByYear(foundation::values::intValue(year));
}

// Works the name out from the tables on each call; festivalDicByYear() uses it to fill a year.
std::string LunarHelper::festivalByNSDate(Date date) {
    const int year = yearOf(date);
    if (year < 1900 || year > 2050) return "";
    const std::string solar = festivalValueByKey(DeviceCalendar::format(date, "MMdd"));
    const std::string lunar = lunarFestivalValueByKey(lunarMMDDByNSDate(date));
    if (!solar.empty() && !lunar.empty()) {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        using foundation::values::intValue;
        // Ranks are stored as text and compared as numbers, since "10" sorts before "2". On 1
        // October 2020 both the Mid-Autumn Festival (2) and National Day (6) fall, and the lunar
        // name wins.
        return intValue(lookup(s.priority, lunar)) < intValue(lookup(s.priority, solar)) ? lunar : solar;
    }
    return solar.empty() ? lunar : solar;
}

std::string LunarHelper::festivalByCacheNSDate(std::optional<Date> date) {
    if (!date) return "";
    const int year = yearOf(*date);
    if (year < 1900 || year > 2050) return "";
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Does not load by itself: before the year dictionary exists the answer is empty. Once it
    // does, a missing year is built on demand.
    if (!s.years) return "";
    auto it = s.years->find(std::to_string(year));
    const YearFestivals days = it != s.years->end() ? it->second : festivalDicByYear(year);
    auto day = days.find(DeviceCalendar::format(*date, "MMdd"));
    return day == days.end() ? "" : day->second;
}

std::string LunarHelper::festivalByCFGregorianDate(const CFGregorianDate& date) {
    return festivalByCacheNSDate(CalendarStringUtil::nsDateForCFGregorianDate(date));
}

// The text needs dashes, as in "2020-10-01"; if it cannot be parsed the result is empty.
std::string LunarHelper::festivalByYYYYMMDD(const std::string& text) {
    return festivalByCacheNSDate(DeviceCalendar::parse(text, "yyyy-MM-dd"));
}

std::string LunarHelper::lunarMMDDByNSDate(std::optional<Date> date) {
    auto lunar = Lunar::initWithDate(date);
    return lunar ? lunar->description() : "";
}

std::string LunarHelper::lunarMMDDByCFGregorianDate(const CFGregorianDate& date) {
    return lunarMMDDByNSDate(CalendarStringUtil::nsDateForCFGregorianDate(date));
}

std::string LunarHelper::lunarMMDDByDateStr(const std::string& text) {
    return lunarMMDDByNSDate(DeviceCalendar::parse(text, "yyyy-MM-dd"));
}

std::string LunarHelper::getLocalMonthNameByMonth(int month) {
    // Joins to five digits either way: month 1 gives 01001, month 12 gives 01012. The month must
    // be 1 to 12, as 13 would reach key 01013, the date pattern used below.
    const std::string k = month < 10 ? "common_components_calendar_0100" + std::to_string(month)
                                     : "common_components_calendar_010" + std::to_string(month);
    return localized(k, "");
}

// Gives nothing for an empty message, so a date is not shown without one.
std::optional<std::string> LunarHelper::getLocalFestivalMessage(const CFGregorianDate& date,
                                                                const std::string& message) {
    if (message.empty()) return std::nullopt;
    return CalendarStringUtil::fillIntegers(localized(key(1013), "%i年%i月%i日"), {date.year, date.month, date.day}) +
           " " + message;
}
