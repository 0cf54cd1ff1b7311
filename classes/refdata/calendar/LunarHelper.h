#pragma once
// Which festival falls on a day: a lunar table, a solar table, a priority map between the two,
// and a per-year dictionary of festival days kept in "festivalYearDic.txt<language>" so that
// the yearly scan is not repeated at every launch. All state is class-wide and guarded by one
// lock, so a rebuild on a background queue and the calendars on the main thread never see a
// half-built table.
#include <map>
#include <optional>
#include <string>

#include "classes/common/CFGregorianDate.h"
#include "classes/common/NamedException.h"
#include "platform/foundation/Clock.h"

class LunarHelper {
public:
    using Date = foundation::WallTime;
    using YearFestivals = std::map<std::string, std::string>; // "MMdd" -> festival name

    static bool isFestivalLoaded();
    static void loadData();
    static void clearLoadData();
    static void cacheFestivalToFile();

    static std::string festivalValueByKey(const std::string& mmdd);
    static std::string lunarFestivalValueByKey(const std::string& lunarDate);
    static std::optional<YearFestivals> cacheFestivalYearDicByKey(int year);
    // Throws NamedException ("错误") for years outside 1900..2050.
    static YearFestivals festivalDicByYear(int year);
    static YearFestivals festivalDicByYearStr(const std::string& year);

    // "" when the day has no festival (or lies outside 1900..2050).
    static std::string festivalByNSDate(Date date);
    // From the year dictionary; "" also before the tables are loaded (this does not load them).
    static std::string festivalByCacheNSDate(std::optional<Date> date);
    static std::string festivalByCFGregorianDate(const CFGregorianDate& date);
    static std::string festivalByYYYYMMDD(const std::string& text);

    static std::string lunarMMDDByNSDate(std::optional<Date> date);
    static std::string lunarMMDDByCFGregorianDate(const CFGregorianDate& date);
    static std::string lunarMMDDByDateStr(const std::string& text);

    static std::string getLocalMonthNameByMonth(int month);
    // "2014年5月1日 劳动节"; nothing for an empty message.
    static std::optional<std::string> getLocalFestivalMessage(const CFGregorianDate& date,
                                                              const std::string& message);
};
