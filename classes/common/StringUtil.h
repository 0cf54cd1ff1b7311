#pragma once
// Text helpers shared by every subsystem: emptiness tests for optional request fields and reply
// values, trimming, comparison and search, the input-form checks, small formatting, text
// measurement for cell heights, the in-page link parser, the date-text conversions and the two
// shortcuts to the older text cipher. All static; measurement belongs on the main thread.
//
// "Absent" texts are passed as "" where the answer is the same; operations whose answer
// depends on absence take std::optional. Objects (reply values) are nlohmann::json, with null
// standing for both an absent object and the platform's null object.
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "classes/common/CFGregorianDate.h"
#include "platform/foundation/Clock.h"

namespace ui {
struct Font;
}

class StringUtil {
public:
    using Date = foundation::WallTime;

    // Emptiness and defaults. An empty text: nothing left after removing spaces and tabs, or
    // "null" in any letter case.
    static bool isEmpty(const std::string& text);
    static bool isEmpty(const char* text) { return isEmpty(std::string(text ? text : "")); }
    static bool isEmpty(const nlohmann::json& value); // null, or a text that is empty
    static std::string convertEmpty(const std::string& text);
    static std::string convertEmpty(const char* text) { return convertEmpty(std::string(text ? text : "")); }
    static std::string convertEmpty(const nlohmann::json& value);
    static bool isObjectEmpty(const nlohmann::json& object);
    static bool isEmptyByArray(const nlohmann::json& object);
    static bool isEmptyByDictionary(const nlohmann::json& object);
    static bool isEmptyBySet(const nlohmann::json& object); // sets travel as arrays
    static nlohmann::json replaceIfEmpty(const nlohmann::json& value, const nlohmann::json& fallback);

    // Trimming, comparison and search. Positions count UTF-16 units, as the platform's do.
    static std::string trim(const std::string& text);
    static std::string trimForSide(const std::string& text);
    // An absent first text equals only an absent second one.
    static bool equalsIgnoreCase(const std::optional<std::string>& str1,
                                 const std::optional<std::string>& str2);
    // ASCII letters in lower case; other bytes (and so every multi-byte character) unchanged.
    static std::string lowercase(std::string text);
    // ASCII letters in upper case (a flight number as typed, as the hosts know it); others unchanged.
    static std::string uppercase(std::string text);
    static bool startsWith(const std::string& text, const std::string& part);
    static bool endsWith(const std::string& text, const std::string& part);
    static std::string removeEndsWith(const std::string& text, const std::string& part);
    static int numberForString(const std::string& text, const std::string& part);
    static int lastIndexForString(const std::string& text, const std::string& part);
    static int indexOfArrayByEquels(const nlohmann::json& array, const nlohmann::json& value);

    // Character and pattern checks.
    static bool charIsLetter(const std::string& text);
    static bool charIsNum(const std::string& text); // true when the text holds NO digit
    static bool charIsAllNum(const std::string& text);
    static bool isSecureString(const std::string& text);
    static bool checkIllegalStr(const std::string& text);
    static bool validateEmail(const std::string& text);
    static bool isOnlyContainNumber(const std::string& text);
    static bool isOnlyContainEnglishNumber(const std::string& text);
    static bool isOnlyContainChinaEnglish(const std::string& text);
    static bool isOnlyContainChinaEnglishNumber(const std::string& text);

    // Booleans from the host.
    static bool javaBooleanToIOSBool(const nlohmann::json& value);
    static bool stringToBool(const std::string& text);

    // Formatting and measurement.
    static std::string patchZero(long long number, int length);
    static std::string tailStar(const std::string& text, int number);
    static std::string getPrice(const nlohmann::json& number);
    static std::string convertStrForExpressStatusDate(const std::string& text);
    // 0 for an empty text or no font.
    static double getHeightForValue(const std::string& text, const ui::Font* font, double width);
    static double getWidthForValue(const std::string& text, const ui::Font* font, double height);

    // Link parsing: {"URLStatus", "URLType", "URLResult", "URLAppAction"}.
    static nlohmann::json parseURL(const nlohmann::json& link, bool encode);
    static std::optional<std::pair<std::string, std::string>> parseMapValue(const std::string& text,
                                                                            const std::string& separator);

    // The older text cipher: under the field key, or under a key text (type 0 enciphers,
    // 1 deciphers).
    static std::string stringkCCEncrypt(const std::string& text);
    static std::string stringkCCEncrypt(const std::string& text, const std::string& key, int type);

    // Date texts: "yyyy-MM-dd", "yyyyMMdd", "yyyy-MM-dd hh:mm:ss"; the device's time zone.
    static std::string getYYYYMMDDDateString(const std::string& text);
    static std::string getYYYYMMDDDateStringHengXian(const std::string& text);
    static std::string getYYYY_MM_DDDateString(const std::string& text);
    // 23:59:59 of the day at positions 0-3, 5-6, 8-9; nothing for a shorter text.
    static std::optional<Date> convertDateToString(const std::string& text);
    static std::optional<Date> convertStringToDate(const std::string& text);
    static bool verdictDateCriterion(const std::string& text);
    static int compareYearDiffer(const std::string& first, const std::string& second);
    static int compareDayDiffer(const std::string& first, const std::string& second);
    static std::string formatDateComment(const std::string& text);
    static std::string formatterDateToString(std::optional<Date> date, const std::string& pattern);
    static std::optional<Date> formatterStringToDate(const std::string& text, const std::string& pattern);
    static CFGregorianDate cfGregorianDateForNSDate(Date date);
    static std::optional<Date> nsDateForCFGregorianDate(const CFGregorianDate& date);
    static CFGregorianDate stringDateToCFGregorianDate(const std::string& text);
    static std::string cfGregorianDateToString(const CFGregorianDate& date);
    static std::string cfGregorianDateToStringYMD(const CFGregorianDate& date);
    static std::string cfGregorianDateToString(const CFGregorianDate& date, const std::string& pattern);
    // Whole calendar days later (n may be negative); the time of day is kept.
    static std::string addDateByStr(const std::string& text, int days);
    static CFGregorianDate addDateByCfdate(const CFGregorianDate& date, int days);
    static Date addDateByNsdate(Date date, int days);
    static int getWeekFromDate(const std::string& text); // 1 Sunday .. 7 Saturday, -1
};
