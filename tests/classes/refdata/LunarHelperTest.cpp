/*
 * Tests festival lookup by date, both computed directly and read from tables that loadData fills
 * and saves as one file per language. The tables are static state shared by the tests, so the
 * fixture clears them around each one and fixes today's date, which decides the years loadData
 * prepares. Cached lookups give an empty name until loadData has run, and clearLoadData takes them
 * back to that state. Restarts, a language switch, a broken file and a concurrent rebuild are each
 * played through this clear and load cycle.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/refdata/calendar/CalendarDataCacheUtil.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Sandbox.h"

namespace {

class LunarHelperTest : public ::testing::Test {
protected:
    // Both clears are needed: one drops the loaded festival tables, the other the data held by the
    // file cache. The date has to be set before a test calls loadData, since the expected years
    // 2013 and 2014 follow from it.
    void SetUp() override {
        foundation::Locale::setTimeZoneId("Asia/Shanghai");
        LunarHelper::clearLoadData();
        CalendarDataCacheUtil::clearData();
        setToday(2014, 6, 15);
    }
    void TearDown() override { LunarHelper::clearLoadData(); }

    void setToday(int y, int m, int d) { clock_.setWallNow(DeviceCalendar::make(y, m, d, 9, 0, 0)); }

    static std::string festival(int y, int m, int d) {
        return LunarHelper::festivalByNSDate(DeviceCalendar::make(y, m, d));
    }

    // Returns the years in the dictionary's own order, and the tests compare them with ascending
    // lists.
    static std::vector<std::string> yearsInFile(const std::string& file) {
        std::vector<std::string> years;
        for (const auto& [year, days] : CalendarDataCacheUtil::getDicByCacheFile(file)) years.push_back(year);
        return years;
    }

    // As a member it exists before SetUp sets the date and lasts until TearDown has finished.
    foundation::ScopedManualClock clock_;
};

TEST_F(LunarHelperTest, FestivalOfADay) {
    // These lookups run without loadData. Years outside 1900 to 2050 give an empty name, the same
    // answer as an ordinary day such as 5 May 2014, so a caller cannot tell the two apart.
    struct Case {
        int y, m, d;
        const char* name;
    } cases[] = {
        {2020, 10, 1, "中秋节"}, // also 国庆节; the lunar festival ranks higher
        {2015, 2, 19, "春节"},   {2015, 3, 5, "元宵节"}, {2014, 6, 2, "端午节"},
        {2014, 10, 2, "重阳节"}, {2014, 11, 1, ""}, // 九月初九 of the leap month carries the leap mark
        {2014, 10, 1, "国庆节"}, {2014, 12, 25, "圣诞节"}, {2014, 5, 4, "青年节"},
        {2014, 5, 5, ""},        {1899, 1, 1, ""},     {2051, 1, 1, ""},
        {2050, 1, 1, "元旦"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(festival(c.y, c.m, c.d), c.name) << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(LunarHelperTest, CachedLookupNeedsLoadedTables) {
    auto day = DeviceCalendar::make(2015, 2, 19, 11, 1, 1);
    // The cached lookup does not load anything by itself: it answers with an empty name and leaves
    // the loaded flag false.
    EXPECT_EQ(LunarHelper::festivalByCacheNSDate(day), "");
    EXPECT_FALSE(LunarHelper::isFestivalLoaded());
    LunarHelper::loadData();
    EXPECT_TRUE(LunarHelper::isFestivalLoaded());
    EXPECT_EQ(LunarHelper::festivalByCacheNSDate(day), "春节"); // 2015 is computed on demand
    EXPECT_EQ(LunarHelper::festivalByCFGregorianDate(makeCFGregorianDate(2020, 10, 1)), "中秋节");
    EXPECT_EQ(LunarHelper::festivalByYYYYMMDD("2014-01-01"), "元旦");
    // Out-of-range dates give an empty name here, whereas asking for the dictionary of such a year
    // throws.
    EXPECT_EQ(LunarHelper::festivalByCFGregorianDate(makeCFGregorianDate(1899, 12, 31)), "");
    EXPECT_EQ(LunarHelper::festivalByCFGregorianDate(makeCFGregorianDate(2051, 1, 1)), "");
    EXPECT_EQ(LunarHelper::festivalByCFGregorianDate(makeCFGregorianDate(2014, 5, 5)), "");
}

TEST_F(LunarHelperTest, YearDictionaryHoldsOnlyFestivalDays) {
    // Keys are month and day as four digits, so 31 January is "0131".
    auto year = LunarHelper::festivalDicByYear(2014);
    EXPECT_EQ(year.at("0131"), "春节");
    EXPECT_EQ(year.at("0214"), "元宵节");
    EXPECT_EQ(year.at("0908"), "中秋节");
    EXPECT_EQ(year.at("1002"), "重阳节");
    EXPECT_EQ(year.at("1225"), "圣诞节");
    EXPECT_EQ(year.size(), 15u); // 10 solar and 5 lunar days, none on the same day in 2014
    EXPECT_EQ(LunarHelper::festivalDicByYearStr("2014"), year);
    EXPECT_THROW(LunarHelper::festivalDicByYear(1899), NamedException);
    try {
        LunarHelper::festivalDicByYear(2051);
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "错误");
        EXPECT_EQ(e.reason(), "只支持1900年到2050年之间的转换");
    }
}

TEST_F(LunarHelperTest, FreshInstallCachesLastAndThisYear) {
    LunarHelper::loadData();
    // The language code is appended after the extension, which gives names such as
    // festivalYearDic.txten.
    const std::string file = "festivalYearDic.txt" + InternationalUtil::userLanguage();
    EXPECT_EQ(yearsInFile(file), (std::vector<std::string>{"2013", "2014"}));
    auto before = foundation::KeyedArchiver::unarchiveObjectWithFile(foundation::Sandbox::documents() / file);

    // A later launch in the same year computes nothing and writes the same contents.
    foundation::Sandbox::simulateRestart();
    LunarHelper::loadData();
    EXPECT_EQ(foundation::KeyedArchiver::unarchiveObjectWithFile(foundation::Sandbox::documents() / file), before);

    // The next year adds that year and keeps the others.
    foundation::Sandbox::simulateRestart();
    // With today in 2015 the years wanted are 2014 and 2015. 2014 is already in the file, so only
    // 2015 is new, and 2013 stays although it is no longer last year.
    setToday(2015, 1, 2);
    LunarHelper::loadData();
    EXPECT_EQ(yearsInFile(file), (std::vector<std::string>{"2013", "2014", "2015"}));
}

TEST_F(LunarHelperTest, CacheIsKeptPerLanguage) {
    InternationalUtil::setUserlanguage("zh-Hans");
    LunarHelper::loadData();
    EXPECT_EQ(yearsInFile("festivalYearDic.txtzh-Hans").size(), 2u);

    InternationalUtil::setUserlanguage("en");
    // The tables in memory still hold the names of the previous language, so they are dropped
    // before loading again.
    LunarHelper::clearLoadData();
    LunarHelper::loadData();
    EXPECT_EQ(yearsInFile("festivalYearDic.txten").size(), 2u);
    EXPECT_EQ(yearsInFile("festivalYearDic.txtzh-Hans").size(), 2u);
    // Names come from the language's table; lunar days are still found by their lunar text.
    EXPECT_EQ(LunarHelper::festivalByCacheNSDate(DeviceCalendar::make(2014, 1, 31)), "Spring Festival");
    EXPECT_EQ(LunarHelper::festivalByCacheNSDate(DeviceCalendar::make(2014, 10, 1)), "National Day");
}

TEST_F(LunarHelperTest, UnreadableCacheFileIsRebuilt) {
    const std::string file = "festivalYearDic.txt" + InternationalUtil::userLanguage();
    std::filesystem::create_directories(foundation::Sandbox::documents());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadData looks for the file.
    std::ofstream(foundation::Sandbox::documents() / file) << "not an archive";
    LunarHelper::loadData();
    EXPECT_EQ(yearsInFile(file), (std::vector<std::string>{"2013", "2014"}));
}

TEST_F(LunarHelperTest, RebuildOnAnotherThreadWhileReading) {
    LunarHelper::loadData();
    std::atomic<bool> stop{false};
    std::thread rebuild([&] {
        // At most five rebuilds run, and the flag ends them sooner once the reader has finished.
        for (int i = 0; i < 5 && !stop; ++i) {
            LunarHelper::clearLoadData();
            LunarHelper::loadData();
        }
    });
    auto day = DeviceCalendar::make(2014, 10, 1, 11, 1, 1);
    for (int i = 0; i < 300; ++i) {
        std::string name = LunarHelper::festivalByCacheNSDate(day);
        // A read may fall between clear and load and find nothing, but it must never see a wrong
        // or partial name. EXPECT keeps the loop going after a failure, so the join below is still
        // reached; destroying a thread that was not joined would end the process.
        EXPECT_TRUE(name.empty() || name == "国庆节") << name;
    }
    stop = true;
    rebuild.join();
}

TEST_F(LunarHelperTest, TextsAroundFestivals) {
    EXPECT_EQ(LunarHelper::lunarMMDDByDateStr("2020-10-01"), "八月十五");
    EXPECT_EQ(LunarHelper::lunarMMDDByCFGregorianDate(makeCFGregorianDate(2014, 10, 24)), "闰九月初一");
    // A date before the supported range gives empty text, not an error.
    EXPECT_EQ(LunarHelper::lunarMMDDByDateStr("1800-01-01"), "");
    EXPECT_EQ(LunarHelper::getLocalFestivalMessage(makeCFGregorianDate(2014, 5, 1), "劳动节"),
              "2014年5月1日 劳动节");
    // Without a festival name there is no message at all, as opposed to a message holding only the
    // date.
    EXPECT_FALSE(LunarHelper::getLocalFestivalMessage(makeCFGregorianDate(2014, 5, 1), ""));
    EXPECT_EQ(LunarHelper::festivalValueByKey(""), "");
    // Solar festivals are looked up by month and day digits, lunar ones by their Chinese month and
    // day text.
    EXPECT_EQ(LunarHelper::festivalValueByKey("0308"), "妇女节");
    EXPECT_EQ(LunarHelper::lunarFestivalValueByKey("五月初五"), "端午节");
    // No loadData call precedes these two, and with today in 2014 the year 1990 is turned down
    // while 2014 is accepted.
    EXPECT_FALSE(LunarHelper::cacheFestivalYearDicByKey(1990));
    EXPECT_TRUE(LunarHelper::cacheFestivalYearDicByKey(2014));
}

} // namespace
