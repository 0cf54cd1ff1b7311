/*
 * Turns a Gregorian day into a Chinese lunar date by counting calendar days from 31 January 1900
 * and spending that count first on whole lunar years, then on months, as a packed table gives
 * their lengths. The result is a plain value that builds its Chinese text later from localized
 * name lists. Those lists sit in one shared holder behind a mutex, are made on first use and may
 * be dropped between calls, since the next reader makes them again. Zodiac, stem-and-branch and
 * weekday names work the same way but need no converted date.
 */
#include "classes/refdata/calendar/Lunar.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"

namespace {

// Lunar years 1900..2049. Bits 0-3: leap month (0 none); bit 0x10000 >> m: month m has 30
// days; bit 0x10000: the leap month has 30 days.
constexpr std::array<std::uint32_t, 150> kYearInfo = {
    0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2, // 1900
    0x04ae0, 0x0a5b6, 0x0a4d0, 0x0d250, 0x1d255, 0x0b540, 0x0d6a0, 0x0ada2, 0x095b0, 0x14977, // 1910
    0x04970, 0x0a4b0, 0x0b4b5, 0x06a50, 0x06d40, 0x1ab54, 0x02b60, 0x09570, 0x052f2, 0x04970, // 1920
    0x06566, 0x0d4a0, 0x0ea50, 0x06e95, 0x05ad0, 0x02b60, 0x186e3, 0x092e0, 0x1c8d7, 0x0c950, // 1930
    0x0d4a0, 0x1d8a6, 0x0b550, 0x056a0, 0x1a5b4, 0x025d0, 0x092d0, 0x0d2b2, 0x0a950, 0x0b557, // 1940
    0x06ca0, 0x0b550, 0x15355, 0x04da0, 0x0a5b0, 0x14573, 0x052b0, 0x0a9a8, 0x0e950, 0x06aa0, // 1950
    0x0aea6, 0x0ab50, 0x04b60, 0x0aae4, 0x0a570, 0x05260, 0x0f263, 0x0d950, 0x05b57, 0x056a0, // 1960
    0x096d0, 0x04dd5, 0x04ad0, 0x0a4d0, 0x0d4d4, 0x0d250, 0x0d558, 0x0b540, 0x0b6a0, 0x195a6, // 1970
    0x095b0, 0x049b0, 0x0a974, 0x0a4b0, 0x0b27a, 0x06a50, 0x06d40, 0x0af46, 0x0ab60, 0x09570, // 1980
    0x04af5, 0x04970, 0x064b0, 0x074a3, 0x0ea50, 0x06b58, 0x05ac0, 0x0ab60, 0x096d5, 0x092e0, // 1990
    0x0c960, 0x0d954, 0x0d4a0, 0x0da50, 0x07552, 0x056a0, 0x0abb7, 0x025d0, 0x092d0, 0x0cab5, // 2000
    0x0a950, 0x0b4a0, 0x0baa4, 0x0ad50, 0x055d9, 0x04ba0, 0x0a5b0, 0x15176, 0x052b0, 0x0a930, // 2010
    0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530, // 2020
    0x05aa0, 0x076a3, 0x096d0, 0x04afb, 0x04ad0, 0x0a4d0, 0x1d0b6, 0x0d250, 0x0d520, 0x0dd45, // 2030
    0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0, // 2040
};

constexpr int kFirstYear = 1900;
constexpr int kLastOffset = 54757; // 2050-01-01, the last day the table reaches

using List = std::vector<std::string>;

// Pads the number to five digits, so 1039 gives "common_components_calendar_01039". The prefix
// takes 27 characters, which leaves room in the buffer for the longest int.
std::string key(int n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "common_components_calendar_%05d", n);
    return buf;
}

// Keys run on from firstKey in the order of the defaults, so inserting or moving an entry changes
// the key of those after it.
List localizedList(int firstKey, std::initializer_list<const char*> defaults) {
    List out;
    int k = firstKey;
    for (const char* d : defaults) out.push_back(localized(key(k++), d));
    return out;
}

// The class-wide name lists. A lookup copies what it needs under the lock.
struct Names {
    // Not recursive: code that holds it must not call monthNames(), numerals() or lazyList(),
    // which lock it again.
    std::mutex mutex;
    std::shared_ptr<const List> monthNames, numerals, dayPrefixes, zodiac, stems, branches;
};

Names& names() {
    static Names n;
    return n;
}

// The caller must hold the mutex. Months two to ten share keys 1041 to 1049 with the numerals; the
// first, eleventh and twelfth have names of their own.
std::shared_ptr<const List> monthNamesLocked() {
    auto& n = names();
    if (!n.monthNames) {
        List l{localized(key(1039), "正")};
        for (int k = 1041; k <= 1049; ++k) {
            static const char* d[] = {"二", "三", "四", "五", "六", "七", "八", "九", "十"};
            l.push_back(localized(key(k), d[k - 1041]));
        }
        l.push_back(localized(key(1050), "冬"));
        l.push_back(localized(key(1051), "腊"));
        n.monthNames = std::make_shared<const List>(std::move(l));
    }
    return n.monthNames;
}

// The caller must hold the mutex. Eleven and twelve jump to keys 1052 and 1053 because 1050 and
// 1051 belong to the month names.
std::shared_ptr<const List> numeralsLocked() {
    auto& n = names();
    if (!n.numerals) {
        List l = localizedList(1040, {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"});
        l.push_back(localized(key(1052), "十一"));
        l.push_back(localized(key(1053), "十二"));
        n.numerals = std::make_shared<const List>(std::move(l));
    }
    return n.numerals;
}

// The member pointer picks which list to fill. The build function runs under the lock, so it may
// only look up strings.
template <class Build>
std::shared_ptr<const List> lazyList(std::shared_ptr<const List> Names::*member, Build build) {
    auto& n = names();
    std::lock_guard lock(n.mutex);
    if (!(n.*member)) n.*member = std::make_shared<const List>(build());
    // The returned pointer shares ownership, so a list stays alive for its reader even if
    // clearStaticData() resets the member meanwhile.
    return n.*member;
}

std::shared_ptr<const List> monthNames() {
    std::lock_guard lock(names().mutex);
    return monthNamesLocked();
}

std::shared_ptr<const List> numerals() {
    std::lock_guard lock(names().mutex);
    return numeralsLocked();
}

} // namespace

void Lunar::loadStaticData() {
    std::lock_guard lock(names().mutex);
    monthNamesLocked();
    numeralsLocked();
}

void Lunar::clearStaticData() {
    auto& n = names();
    std::lock_guard lock(n.mutex);
    n.monthNames.reset();
    n.numerals.reset();
    n.dayPrefixes.reset();
    n.zodiac.reset();
    n.stems.reset();
    n.branches.reset();
}

// An entry of 0 for other years means no leap month and 29 days in each month, 348 in all.
std::uint32_t Lunar::yearInfo(int year) {
    if (year < kFirstYear || year >= kFirstYear + static_cast<int>(kYearInfo.size())) return 0;
    return kYearInfo[static_cast<size_t>(year - kFirstYear)];
}

int Lunar::leapMonth(int year) { return static_cast<int>(yearInfo(year) & 0xF); }

int Lunar::leapDays(int year) {
    if (leapMonth(year) == 0) return 0;
    return (yearInfo(year) & 0x10000) ? 30 : 29;
}

// Month 1 tests bit 0x8000 and month 12 bit 0x10. Without the range check, month 0 would read the
// leap-length bit and month 13 the leap month number.
int Lunar::monthDays(int year, int month) {
    if (month < 1 || month > 12) return 29;
    return (yearInfo(year) & (0x10000u >> month)) ? 30 : 29;
}

int Lunar::yearDays(int year) {
    // Twelve months of 29 days; each set month bit adds one. For 1900 (0x04bd8) seven bits are set
    // and leap month 8 has 29 days: 348 + 7 + 29 = 384.
    int sum = 348;
    for (std::uint32_t bit = 0x8000; bit > 0x8; bit >>= 1)
        if (yearInfo(year) & bit) ++sum;
    return sum + leapDays(year);
}

std::optional<Lunar> Lunar::initWithDate(std::optional<foundation::WallTime> date) {
    if (!date) return std::nullopt;
    loadStaticData();
    // The base day is fixed; holding it as a date keeps a translated base text from moving it.
    // Counting calendar days keeps the afternoon of 30 January 1900 out of the range.
    const auto base = DeviceCalendar::make(1900, 1, 31);
    long long offset = DeviceCalendar::calendarDaysBetween(base, *date);
    if (offset < 0 || offset > kLastOffset) return std::nullopt;

    Lunar l;
    int year = kFirstYear;
    long long remainder = 0;
    // An offset of 0 is the base day itself, the first day of lunar 1900, and needs no walk.
    if (offset >= 1) {
        int y = kFirstYear;
        long long diff = 0;
        for (;;) {
            diff = offset - yearDays(y);
            // Stops in the year that holds the day, or at the table's last year, so the walk does
            // not run on into empty entries.
            if (diff <= 0 || y >= kFirstYear + 149) break;
            offset = diff;
            ++y;
        }
        // A difference of 0 means the year is used up exactly, so the day opens the next one.
        // Offset 384 gives 1901 with remainder 0; offset 383 gives -1, so the year stays 1900 with
        // remainder 383.
        if (diff >= 0) {
            year = y + 1;
            remainder = diff;
        } else {
            year = y;
            remainder = offset;
        }
    }

    const int leapM = leapMonth(year);
    bool isLeap = false;
    int m = 1;
    int last = 0;
    while (remainder > 0 && m <= 12) {
        // The leap month comes right after the month it repeats. Setting m back to leapM lets the
        // ++m below return to leapM + 1, which the next pass handles as an ordinary month.
        if (leapM > 0 && m == leapM + 1 && !isLeap) {
            isLeap = true;
            last = leapDays(year);
            m = leapM;
        } else {
            last = monthDays(year, m);
            if (isLeap && m == leapM + 1) isLeap = false;
        }
        remainder -= last;
        ++m;
    }
    // The remainder ran out on a month boundary beside the leap month. In 2020 (leap month 4)
    // months 1 to 4 have 119 days: remainder 119 ends with m = 5 and becomes day 1 of the leap
    // fourth month, while 148 also uses up its 29 days and becomes day 1 of month 5.
    if (remainder == 0 && leapM > 0 && m == leapM + 1) {
        if (isLeap) {
            isLeap = false;
        } else {
            isLeap = true;
            --m;
        }
    }
    // The last month taken was longer than what was left, so it is given back and the day lies
    // inside it.
    if (remainder < 0) {
        remainder += last;
        --m;
    }
    l.year = year;
    l.month = m;
    l.day = static_cast<std::int32_t>(remainder + 1);
    l.leap = isLeap;
    return l;
}

std::string Lunar::description() const {
    auto months = monthNames();
    std::string out;
    if (leap) out += localized(key(1096), "闰");
    if (month >= 1 && month <= 12) out += (*months)[static_cast<size_t>(month - 1)];
    out += localized(key(1097), "月");
    out += getChinaDayString(day);
    return out;
}

std::string Lunar::chinaDay() const {
    if (day == 1) {
        auto months = monthNames();
        std::string name = month >= 1 && month <= 12 ? (*months)[static_cast<size_t>(month - 1)] : "";
        return name + localized(key(1097), "月");
    }
    return getChinaDayString(day);
}

std::string Lunar::getChinaDayString(int day) {
    if (day >= 31 || day < 1) return "";
    // The general rule below would join two tens here and give "十十".
    if (day == 10) return localized(key(1093), "初十");
    auto prefixes = lazyList(&Names::dayPrefixes, [] {
        return localizedList(1089, {"初", "十", "廿", "卅"});
    });
    auto nums = numerals();
    // The tens digit picks the prefix and the unit the numeral: 15 gives "十" + "五", 21 gives "廿" +
    // "一".
    int unit = day % 10;
    return (*prefixes)[static_cast<size_t>(day / 10)] +
           (*nums)[static_cast<size_t>(unit == 0 ? 9 : unit - 1)];
}

std::string Lunar::animalsYear(int year) {
    auto zodiac = lazyList(&Names::zodiac, [] {
        return localizedList(1055,
                             {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"});
    });
    // Year 4 starts a cycle, so 2020 gives 2016 % 12 = 0, the rat. Adding 12 keeps the index in
    // range for years before 4.
    int i = ((year - 4) % 12 + 12) % 12;
    return (*zodiac)[static_cast<size_t>(i)];
}

// Stem and branch advance together, so the pair repeats after 60 steps; negative n wraps round
// too.
std::string Lunar::cyclicalm(int n) {
    auto stems = lazyList(&Names::stems, [] {
        return localizedList(1067, {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"});
    });
    auto branches = lazyList(&Names::branches, [] {
        return localizedList(1077,
                             {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"});
    });
    return (*stems)[static_cast<size_t>((n % 10 + 10) % 10)] +
           (*branches)[static_cast<size_t>((n % 12 + 12) % 12)];
}

// 1864 is a "甲子" year, the start of a cycle. For 1900, n is 36: stem 6 and branch 0 give "庚子".
std::string Lunar::cyclical(int year) { return cyclicalm(year - 1864); }

// Accepts only the English three-letter forms. Monday to Saturday are numbered one to six, Sunday
// has its own word, and other text gives an empty string.
std::string Lunar::getChinaWeekdayString(const std::string& weekday) {
    static const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 0; i < 6; ++i)
        if (weekday == names[i]) return (*numerals())[static_cast<size_t>(i)];
    if (weekday == "Sun") return localized(key(1094), "日");
    return "";
}
