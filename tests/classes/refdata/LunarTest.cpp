#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/refdata/calendar/Lunar.h"
#include "platform/foundation/Locale.h"

namespace {

class LunarTest : public ::testing::Test {
protected:
    void SetUp() override { foundation::Locale::setTimeZoneId("Asia/Shanghai"); }
    void TearDown() override { foundation::Locale::reset(); }
};

std::optional<Lunar> lunarOf(int y, int m, int d) {
    return Lunar::initWithDate(DeviceCalendar::make(y, m, d, 11, 1, 1));
}

TEST_F(LunarTest, YearTableCheckValues) {
    EXPECT_EQ(Lunar::leapMonth(1900), 8);
    EXPECT_EQ(Lunar::yearDays(1900), 384);
    long long total = 0;
    for (int y = 1900; y <= 2049; ++y) total += Lunar::yearDays(y);
    EXPECT_EQ(total, 54779);
    EXPECT_EQ(Lunar::yearInfo(2049), 0x0adau << 4);
}

// Days on which the published table and ICU's astronomical calendar are known to differ: a new
// moon within minutes of midnight, which ICU's approximation puts on the other day, and the
// leap months of 1917 and 1922, reckoned then on the Beijing meridian rather than UTC+8. The
// table is right for the dated events we know (the 2012 Qixi on 23 August, the spring
// festivals of 1954, 2027 and 2030 on 3 February, 6 February and 3 February).
struct Range {
    int y1, m1, d1, y2, m2, d2;
};
constexpr Range kKnownDifferences[] = {
    {1917, 3, 23, 1917, 5, 20},  {1922, 6, 25, 1922, 8, 22},  {1933, 7, 22, 1933, 8, 20},
    {1954, 2, 3, 1954, 3, 4},    {1955, 2, 22, 1955, 3, 23},  {1987, 7, 26, 1987, 9, 22},
    {1999, 1, 17, 1999, 2, 15},  {2012, 8, 17, 2012, 9, 15},  {2018, 11, 7, 2018, 12, 6},
    {2027, 2, 6, 2027, 3, 7},    {2030, 2, 2, 2030, 3, 3},
};

bool knownDifference(const DeviceCalendar::Fields& f) {
    long key = f.year * 10000L + f.month * 100L + f.day;
    for (const auto& r : kKnownDifferences)
        if (key >= r.y1 * 10000L + r.m1 * 100L + r.d1 && key <= r.y2 * 10000L + r.m2 * 100L + r.d2)
            return true;
    return false;
}

// Every day of 1901..2049 against ICU's astronomical Chinese calendar: a single wrong bit in
// the table shifts a whole month and shows up here.
TEST_F(LunarTest, AgreesWithIcuChineseCalendarEveryDay) {
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone("Asia/Shanghai"), icu::Locale("zh@calendar=chinese"), st));
    ASSERT_TRUE(U_SUCCESS(st));
    int mismatches = 0;
    auto day = DeviceCalendar::make(1901, 1, 1, 11, 1, 1);
    auto end = DeviceCalendar::make(2050, 1, 1, 11, 1, 1);
    for (; day <= end; day = DeviceCalendar::addDays(day, 1)) {
        auto l = Lunar::initWithDate(day);
        ASSERT_TRUE(l);
        chinese->setTime(static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                day.time_since_epoch())
                                                .count()),
                         st);
        int m = chinese->get(UCAL_MONTH, st) + 1;
        int d = chinese->get(UCAL_DATE, st);
        bool leap = chinese->get(UCAL_IS_LEAP_MONTH, st) != 0;
        int eraYear = chinese->get(UCAL_EXTENDED_YEAR, st) - 2637;
        auto f = DeviceCalendar::fields(day);
        bool differs = l->month != m || l->day != d || l->leap != leap || l->year != eraYear;
        if (differs != knownDifference(f)) {
            if (++mismatches <= 20) {
                ADD_FAILURE() << f.year << "-" << f.month << "-" << f.day << ": table " << l->year
                              << "/" << (l->leap ? "leap " : "") << l->month << "/" << l->day
                              << ", ICU " << eraYear << "/" << (leap ? "leap " : "") << m << "/" << d
                              << (differs ? "" : " (listed as a known difference)");
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(LunarTest, ConvertsEdgeDays) {
    struct Case {
        int y, m, d;
        int ly, lm, ld;
        bool leap;
        const char* text;
    } cases[] = {
        {1900, 1, 31, 1900, 1, 1, false, "正月初一"},
        {2050, 1, 1, 2049, 12, 8, false, "腊月初八"},
        {2014, 1, 31, 2014, 1, 1, false, "正月初一"},
        {2015, 2, 19, 2015, 1, 1, false, "正月初一"},
        {2015, 2, 18, 2014, 12, 30, false, "腊月卅十"},
        {2014, 10, 24, 2014, 9, 1, true, "闰九月初一"},
        {2014, 10, 23, 2014, 9, 30, false, "九月卅十"},
        {2012, 5, 21, 2012, 4, 1, true, "闰四月初一"},
        {2017, 6, 24, 2017, 6, 1, false, "六月初一"},
        {2020, 10, 1, 2020, 8, 15, false, "八月十五"},
        {2014, 6, 2, 2014, 5, 5, false, "五月初五"},
        {2015, 3, 5, 2015, 1, 15, false, "正月十五"},
        {2014, 11, 1, 2014, 9, 9, true, "闰九月初九"},
        {2014, 3, 21, 2014, 2, 21, false, "二月廿一"},
        {2014, 3, 20, 2014, 2, 20, false, "二月廿十"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        auto l = lunarOf(c.y, c.m, c.d);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->year, c.ly);
        EXPECT_EQ(l->month, c.lm);
        EXPECT_EQ(l->day, c.ld);
        EXPECT_EQ(l->leap, c.leap);
        EXPECT_EQ(l->description(), c.text);
    }
    EXPECT_FALSE(lunarOf(1900, 1, 30));
    EXPECT_FALSE(lunarOf(2050, 1, 2));
    EXPECT_FALSE(Lunar::initWithDate(std::nullopt));
    // Midnight at the start of the range converts too.
    EXPECT_TRUE(Lunar::initWithDate(DeviceCalendar::make(1900, 1, 31)));
}

TEST_F(LunarTest, NamesAndDayTexts) {
    EXPECT_EQ(Lunar::getChinaDayString(1), "初一");
    EXPECT_EQ(Lunar::getChinaDayString(10), "初十");
    EXPECT_EQ(Lunar::getChinaDayString(19), "十九");
    EXPECT_EQ(Lunar::getChinaDayString(30), "卅十");
    EXPECT_EQ(Lunar::getChinaDayString(31), "");
    EXPECT_EQ(Lunar::getChinaDayString(0), "");
    EXPECT_EQ(Lunar::animalsYear(1900), "鼠");
    EXPECT_EQ(Lunar::animalsYear(2014), "马");
    EXPECT_EQ(Lunar::cyclical(1864), "甲子");
    EXPECT_EQ(Lunar::cyclical(2014), "甲午");
    EXPECT_EQ(Lunar::getChinaWeekdayString("Mon"), "一");
    EXPECT_EQ(Lunar::getChinaWeekdayString("Sat"), "六");
    EXPECT_EQ(Lunar::getChinaWeekdayString("Sun"), "日");
    EXPECT_EQ(Lunar::getChinaWeekdayString("Xyz"), "");

    Lunar leapFirst;
    leapFirst.year = 2014;
    leapFirst.month = 9;
    leapFirst.day = 1;
    leapFirst.leap = true;
    EXPECT_EQ(leapFirst.chinaDay(), "九月");
    leapFirst.day = 15;
    EXPECT_EQ(leapFirst.chinaDay(), "十五");
}

// The name lists are dropped by a festival rebuild on one thread while a calendar reads them
// on another; under ASan this catches a reader touching a released list.
TEST_F(LunarTest, ClearWhileReading) {
    std::atomic<bool> stop{false};
    std::thread clearer([&] {
        while (!stop) Lunar::clearStaticData();
    });
    for (int i = 0; i < 2000; ++i) {
        auto l = lunarOf(2020, 10, 1);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->description(), "八月十五");
    }
    stop = true;
    clearer.join();
}

} // namespace
