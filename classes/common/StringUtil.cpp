/*
 * Answers questions about UTF-8 texts and JSON values, and converts between them, keeping no state
 * between calls. Tests that depend on characters convert to ICU's UTF-16 through u16 and return
 * through u8, while prefix, suffix and counting work stays on bytes. isEmpty holds the shared
 * notion of a blank value, on which convertEmpty and several checks are built. Date texts are
 * turned into points in time by DeviceCalendar, and the comparison helpers first pin both days to
 * the same time of day. Failure is reported in the return value, as "", -1, 0, an unset optional
 * or a status field, depending on the method.
 */
#include "classes/common/StringUtil.h"

#include <cctype>

#include <cstdio>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Md5.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"
#include "platform/net/URL.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

using nlohmann::json;

namespace {

// ICU replaces malformed UTF-8 with U+FFFD, so a bad byte sequence becomes an ordinary
// non-matching character instead of an error.
icu::UnicodeString u16(const std::string& s) { return icu::UnicodeString::fromUTF8(s); }

std::string u8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The space separator category takes in the no-break space U+00A0 and the ideographic space
// U+3000. Line breaks are control characters, so they are not spaces here and survive both trims.
bool isSpace(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

// Every code point of the text satisfies `pred`; false for a text without characters.
template <class Pred>
bool allCodePoints(const std::string& text, Pred pred) {
    icu::UnicodeString s = u16(text);
    if (s.isEmpty()) return false;
    // Steps by code point: a character outside the basic plane fills two UTF-16 units, and a step
    // of one unit would show `pred` half of it.
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1))
        if (!pred(s.char32At(i))) return false;
    return true;
}

bool isAsciiLetter(UChar32 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(UChar32 c) { return c >= '0' && c <= '9'; }
// Ideographs outside this one block, such as those in the extension blocks, are not matched.
bool isCommonHan(UChar32 c) { return c >= 0x4E00 && c <= 0x9FA5; }

std::string itos(long long n) { return std::to_string(n); }

} // namespace

// ---- emptiness ----------------------------------------------------------------------------

bool StringUtil::isEmpty(const std::string& text) {
    // Replies hold this test for nearly every field: a text of ASCII alone is told here, without
    // the conversion that spaces beyond ASCII need. Its spaces are ' ' and '\t' alone.
    char kept[4];
    // Counts the characters other than spaces seen so far. `kept` has room for exactly the four
    // letters of "null", so a fifth one already proves the text is neither blank nor "null", and
    // long texts are settled after a few bytes.
    std::size_t n = 0;
    for (unsigned char ch : text) {
        // The first byte beyond ASCII gives the whole text to the slower path, because it may
        // begin a wide space: a text of U+3000 alone is empty.
        if (ch >= 0x80) {
            std::string t = trim(text);
            return t.empty() || equalsIgnoreCase(t, std::string("null"));
        }
        if (ch == ' ' || ch == '\t') continue;
        if (n == sizeof kept) return false;
        kept[n++] = static_cast<char>(std::tolower(ch));
    }
    // `kept` has no terminator, so the view must carry its length. Spaces were skipped wherever
    // they stood, so " N ull" is empty too, just as it is on the path through trim.
    return n == 0 || std::string_view(kept, n) == "null";
}

bool StringUtil::isEmpty(const json& value) {
    if (value.is_null()) return true;
    if (value.is_string()) return isEmpty(value.get<std::string>());
    return isEmpty(foundation::values::stringValue(value));
}

// A text that is not empty comes back exactly as given, with its outer spaces: " a " stays " a ",
// while " null " becomes "".
std::string StringUtil::convertEmpty(const std::string& text) { return isEmpty(text) ? "" : text; }

std::string StringUtil::convertEmpty(const json& value) {
    if (isEmpty(value)) return "";
    return value.is_string() ? value.get<std::string>() : foundation::values::stringValue(value);
}

// Stricter than isEmpty: a string must have no bytes at all, so " " and "null" count as present.
// Numbers and booleans are never empty, not even 0 or false.
bool StringUtil::isObjectEmpty(const json& object) {
    if (object.is_null()) return true;
    if (object.is_string()) return object.get_ref<const std::string&>().empty();
    if (object.is_array() || object.is_object()) return object.empty();
    return false;
}

// True for anything but an array with elements, so null, a string or a filled object also counts
// as empty. A false answer therefore proves that the value can be indexed as an array.
bool StringUtil::isEmptyByArray(const json& object) { return !(object.is_array() && !object.empty()); }
bool StringUtil::isEmptyByDictionary(const json& object) { return !(object.is_object() && !object.empty()); }
bool StringUtil::isEmptyBySet(const json& object) { return isEmptyByArray(object); }

// Only a string with at least one byte is kept. A number, boolean, array or object gives way to
// the fallback, while " " and "null" stay, unlike with convertEmpty.
json StringUtil::replaceIfEmpty(const json& value, const json& fallback) {
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) return value;
    return fallback;
}

// ---- trimming, comparison and search ------------------------------------------------------

std::string StringUtil::trim(const std::string& text) {
    // Removes spaces inside the text as well as around it: " a b " becomes "ab". Use trimForSide
    // where the inner spaces matter.
    icu::UnicodeString s = u16(text), out;
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
        UChar32 c = s.char32At(i);
        if (!isSpace(c)) out.append(c);
    }
    return u8(out);
}

std::string StringUtil::trimForSide(const std::string& text) {
    icu::UnicodeString s = u16(text);
    int32_t start = 0, end = s.length();
    while (start < end && isSpace(s.char32At(start))) start = s.moveIndex32(start, 1);
    // Both loops stop where `start` meets `end`, so a text of spaces alone leaves an empty range.
    while (end > start) {
        // Moving back one code point lands on the start of the last character, so a surrogate pair
        // is tested and cut as a whole.
        int32_t prev = s.moveIndex32(end, -1);
        if (!isSpace(s.char32At(prev))) break;
        end = prev;
    }
    return u8(s.tempSubStringBetween(start, end));
}

bool StringUtil::equalsIgnoreCase(const std::optional<std::string>& str1,
                                  const std::optional<std::string>& str2) {
    if (!str1 || !str2) return !str1 && !str2;
    // Full case folding reaches beyond ASCII and may change lengths: "ß" equals "ss". Comparing
    // the results of lowercase would not give the same answer.
    return u16(*str1).caseCompare(u16(*str2), U_FOLD_CASE_DEFAULT) == 0;
}

std::string StringUtil::lowercase(std::string text) {
    // The cast matters: std::tolower is undefined for negative values, which the bytes of
    // multi-byte characters have where char is signed.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string StringUtil::uppercase(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool StringUtil::startsWith(const std::string& text, const std::string& part) {
    // An empty `part` is never a prefix, contrary to the usual convention. endsWith keeps the same
    // rule.
    return !part.empty() && part.size() <= text.size() && text.compare(0, part.size(), part) == 0;
}

bool StringUtil::endsWith(const std::string& text, const std::string& part) {
    return !part.empty() && part.size() <= text.size() &&
           text.compare(text.size() - part.size(), part.size(), part) == 0;
}

std::string StringUtil::removeEndsWith(const std::string& text, const std::string& part) {
    // Takes off one occurrence at most: "a--" without "-" is "a-".
    return endsWith(text, part) ? text.substr(0, text.size() - part.size()) : text;
}

int StringUtil::numberForString(const std::string& text, const std::string& part) {
    // The test for an empty `part` also keeps the loop below finite, since the search would
    // otherwise advance by 0 bytes each time.
    if (text.empty() || part.empty()) return 0;
    int count = 0;
    // Resumes after the whole match, so overlapping occurrences are not counted: "aa" is found
    // once in "aaa".
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size()))
        ++count;
    return count;
}

int StringUtil::lastIndexForString(const std::string& text, const std::string& part) {
    if (text.empty() || part.empty()) return -1;
    icu::UnicodeString s = u16(text), p = u16(part);
    int32_t at = s.lastIndexOf(p);
    if (at < 0) return -1;
    // Gives the position of the match's last unit, not its first: for "bc" in "abcabc" the match
    // starts at 4 and the result is 4 + 2 - 1 = 5.
    int last = at + p.length() - 1;
    return last == 0 ? -1 : last;
}

int StringUtil::indexOfArrayByEquels(const json& array, const json& value) {
    if (!array.is_array() || array.empty() || value.is_null()) return -1;
    // Scalars are compared by their text and containers by their serialized form, so a value can
    // match an element of another JSON type when both read the same.
    auto description = [](const json& v) {
        return v.is_string() || v.is_number() || v.is_boolean() ? foundation::values::stringValue(v)
                                                                 : v.dump();
    };
    // Computed once before the loop, since `value` does not change. The first matching element
    // wins when there are duplicates.
    const std::string wanted = description(value);
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] == value || description(array[i]) == wanted) return static_cast<int>(i);
    return -1;
}

// ---- character and pattern checks --------------------------------------------------------

bool StringUtil::charIsLetter(const std::string& text) {
    // An empty text passes here, whereas allCodePoints alone would refuse it. The other checks
    // built on allCodePoints refuse empty texts.
    return text.empty() || allCodePoints(text, isAsciiLetter);
}

bool StringUtil::charIsNum(const std::string& text) {
    return text.find_first_of("0123456789") == std::string::npos;
}

bool StringUtil::charIsAllNum(const std::string& text) {
    // Only the ASCII digits 0 to 9 count, so full-width digits, signs, decimal points and spaces
    // all give false.
    return !convertEmpty(text).empty() && allCodePoints(text, isDigit);
}

bool StringUtil::isSecureString(const std::string& text) {
    static const std::string special = "~!@#$%^&*()_+[]{}\\|;:'\",<.>/?";
    // Only the listed marks are looked for. Others, such as '-', '=' or full-width punctuation, do
    // not affect the answer.
    return text.find_first_of(special) == std::string::npos;
}

bool StringUtil::checkIllegalStr(const std::string& text) {
    // True means the text is acceptable: charIsNum answers true when there is no digit, and
    // isSecureString when there is no listed mark. An empty text passes both.
    return charIsNum(text) && isSecureString(text);
}

bool StringUtil::validateEmail(const std::string& text) {
    return !isEmpty(text) && text.find('@') != std::string::npos;
}

bool StringUtil::isOnlyContainNumber(const std::string& text) { return allCodePoints(text, isDigit); }

bool StringUtil::isOnlyContainEnglishNumber(const std::string& text) {
    return allCodePoints(text, [](UChar32 c) { return isAsciiLetter(c) || isDigit(c); });
}

bool StringUtil::isOnlyContainChinaEnglish(const std::string& text) {
    return allCodePoints(text, [](UChar32 c) { return isCommonHan(c) || isAsciiLetter(c); });
}

bool StringUtil::isOnlyContainChinaEnglishNumber(const std::string& text) {
    return allCodePoints(text,
                         [](UChar32 c) { return isCommonHan(c) || isAsciiLetter(c) || isDigit(c); });
}

// Only the lower-case string "true" counts. A real JSON boolean true gives false, because the
// value must be a string.
bool StringUtil::javaBooleanToIOSBool(const json& value) { return value.is_string() && value == "true"; }

// Matched exactly, case included: "y", "true" and "1" are all false.
bool StringUtil::stringToBool(const std::string& text) { return text == "Y" || text == "YES"; }

// ---- formatting and measurement -----------------------------------------------------------

std::string StringUtil::patchZero(long long number, int length) {
    // The length is a minimum: 7 with length 3 gives "007", while 1234 with length 2 stays "1234".
    std::string s = itos(number);
    while (static_cast<int>(s.size()) < length) s.insert(s.begin(), '0');
    return s;
}

std::string StringUtil::tailStar(const std::string& text, int number) {
    return text + "*(" + itos(number) + ")";
}

std::string StringUtil::getPrice(const json& number) {
    return localized("trip_flights_controller_normal_order_OrderDisplayVC_01002", "") +
           foundation::values::stringValue(number);
}

std::string StringUtil::convertStrForExpressStatusDate(const std::string& text) {
    if (isEmpty(text)) return "";
    size_t first = text.find('-');
    if (first == std::string::npos) return text;
    size_t second = text.find('-', first + 1);
    // Only a text with exactly two hyphens loses its part before the first: "yyyy-MM-dd" becomes
    // "MM-dd", and whatever follows the day is kept. One or three hyphens leave the text as it is.
    if (second == std::string::npos || text.find('-', second + 1) != std::string::npos) return text;
    return text.substr(first + 1);
}

// The platform stand-in's one text metric (ui::TextMetrics); before system version 7 the older
// measurement was bounded at 2000 points of height and 100000 of width.
double StringUtil::getHeightForValue(const std::string& text, const ui::Font* font, double width) {
    if (text.empty() || !font) return 0;
    double h = ui::TextMetrics::measure(text, *font, width, 0).height;
    return ui::Device::systemVersionNumber() < 7 ? std::min(h, 2000.0) : h;
}

double StringUtil::getWidthForValue(const std::string& text, const ui::Font* font, double height) {
    if (text.empty() || !font) return 0;
    (void)height; // one line of unbounded width is the widest the text can be
    double w = ui::TextMetrics::measure(text, *font, 0, 1).width;
    return ui::Device::systemVersionNumber() < 7 ? std::min(w, 100000.0) : w;
}

// ---- link parsing -------------------------------------------------------------------------

std::optional<std::pair<std::string, std::string>> StringUtil::parseMapValue(
    const std::string& text, const std::string& separator) {
    if (text.empty() || separator.empty()) return std::nullopt;
    size_t at = text.find(separator);
    // A separator at position 0 would mean an empty key, which is refused. An empty value is
    // allowed, and only the first separator splits: "a=b=c" gives "a" and "b=c", and "a=" gives
    // "a" and "".
    if (at == std::string::npos || at == 0) return std::nullopt;
    return std::make_pair(text.substr(0, at), text.substr(at + separator.size()));
}

json StringUtil::parseURL(const json& link, bool encode) {
    // URLStatus starts as "0" so that each early return reports failure; only the two successful
    // exits set "1". URLType is "0" for an ordinary link, whose URLResult is the address text, and
    // "1" for an in-app link, whose URLResult is an object of parameters.
    json result = {{"URLStatus", "0"}};
    if (!link.is_string() || link.get_ref<const std::string&>().empty()) return result;
    std::string text = link.get<std::string>();
    // Escaping has to come before the character check below, which would otherwise refuse a link
    // holding spaces or Chinese text.
    if (encode) text = Url::escapeAddress(text);

    // A URL cannot hold spaces, controls or non-ASCII bytes unescaped.
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
            c == '`' || c == '{' || c == '|' || c == '}')
            return result;

    // The markers are looked for anywhere in the text, not among the parsed parameters, and they
    // are case-sensitive.
    const bool activity = text.find("gotoActivityFlights=0") != std::string::npos;
    const bool flightRes = text.find("gotoAppFlightRes=true") != std::string::npos;
    const bool app = text.find("gotoApp=true") != std::string::npos;
    if (!activity && !flightRes && !app) {
        result["URLStatus"] = "1";
        result["URLType"] = "0";
        result["URLResult"] = text;
        return result;
    }
    result["URLType"] = "1";
    // A link may be written relative to its page; its query is its own either way.
    const auto query = net::URL::referenceQuery(text);
    // An in-app link without a query leaves with URLType "1" but URLStatus "0", and with neither
    // URLAppAction nor URLResult, so callers must look at the status first.
    if (!query || query->empty()) return result;
    // When several markers are present, gotoActivityFlights comes before gotoAppFlightRes, and
    // gotoApp is last.
    result["URLAppAction"] = activity ? "gotoActivityFlights" : flightRes ? "gotoAppFlightRes" : "gotoApp";

    json map = json::object();
    // A query that cannot be decoded becomes "", which leaves the map empty while the link still
    // reports status "1".
    const std::string decoded = Md5::urlDecodeString(*query).value_or("");
    size_t start = 0;
    // The bound includes the end of the text, so "" and a trailing '&' both yield one last empty
    // piece, which parseMapValue refuses and so ends the loop.
    while (start <= decoded.size()) {
        size_t amp = decoded.find('&', start);
        std::string piece = decoded.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        auto pair = parseMapValue(piece, "=");
        // The first piece that is not key=value ends the parsing, and the pairs before it are
        // kept: "gotoApp=true&x=5&y&z=1" gives gotoApp and x only.
        if (!pair) break;
        // A repeated key keeps its last value. Values are stored as strings, even when they look
        // like numbers.
        map[pair->first] = pair->second;
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    result["URLStatus"] = "1";
    result["URLResult"] = map;
    return result;
}

// ---- cipher shortcuts ---------------------------------------------------------------------

std::string StringUtil::stringkCCEncrypt(const std::string& text) { return Md5::doCipher(text, 0); }

std::string StringUtil::stringkCCEncrypt(const std::string& text, const std::string& key, int type) {
    // doCipher takes the type before the key, the reverse of this method's order.
    return Md5::doCipher(text, type, key);
}

// ---- date texts ---------------------------------------------------------------------------

std::string StringUtil::getYYYYMMDDDateString(const std::string& text) {
    // Anything but ten bytes with exactly two hyphens gives "", whereas the two reverse
    // conversions below return such a text unchanged. The characters between the hyphens are not
    // checked to be digits.
    if (text.size() != 10) return "";
    size_t a = text.find('-');
    if (a == std::string::npos) return "";
    size_t b = text.find('-', a + 1);
    if (b == std::string::npos || text.find('-', b + 1) != std::string::npos) return "";
    return text.substr(0, a) + text.substr(a + 1, b - a - 1) + text.substr(b + 1);
}

std::string StringUtil::getYYYYMMDDDateStringHengXian(const std::string& text) {
    // Cuts by position alone: any eight bytes are split 4-2-2, digits or not.
    if (text.size() != 8) return text;
    return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}

std::string StringUtil::getYYYY_MM_DDDateString(const std::string& text) {
    // The separators put the month at 5 and the day at 8, which is where convertDateToString reads
    // them. A text already in the ten-character form passes through and stays readable there.
    if (text.size() != 8) return text;
    return text.substr(0, 4) + "_" + text.substr(4, 2) + "_" + text.substr(6, 2);
}

std::optional<StringUtil::Date> StringUtil::convertDateToString(const std::string& text) {
    if (text.size() < 10) return std::nullopt;
    using foundation::values::intValue;
    // Positions 4 and 7 are never looked at, so '-' and '_' serve equally well as separators, and
    // anything after the day is ignored. Giving each date the same last second of its day keeps
    // the time of day out of later differences.
    return DeviceCalendar::make(intValue(text.substr(0, 4)), intValue(text.substr(5, 2)),
                                intValue(text.substr(8, 2)), 23, 59, 59);
}

std::optional<StringUtil::Date> StringUtil::convertStringToDate(const std::string& text) {
    // A text of eight bytes grows to ten. Shorter ones, and those of nine, stay below the length
    // that convertDateToString needs and give nothing.
    return convertDateToString(getYYYY_MM_DDDateString(text));
}

bool StringUtil::verdictDateCriterion(const std::string& text) {
    auto date = convertStringToDate(text);
    // Formatting the date back must reproduce the input, so a day that was shifted to another on
    // the way fails. A "yyyy-MM-dd" text fails too: it can be read, but it never equals the
    // eight-character form.
    return date && equalsIgnoreCase(DeviceCalendar::format(*date, "yyyyMMdd"), text);
}

namespace {
// Both comparison forms read "yyyyMMdd" through the underscore form and "yyyy-MM-dd" directly.
std::optional<StringUtil::Date> endOfDay(const std::string& text) {
    return text.size() == 10 ? StringUtil::convertDateToString(text)
                             : StringUtil::convertStringToDate(text);
}
} // namespace

int StringUtil::compareYearDiffer(const std::string& first, const std::string& second) {
    auto a = endOfDay(first), b = endOfDay(second);
    // 0 stands both for less than a year apart and for an unreadable text, so callers that care
    // must check the texts beforehand, as formatDateComment does for days.
    return a && b ? DeviceCalendar::yearsBetween(*a, *b) : 0;
}

int StringUtil::compareDayDiffer(const std::string& first, const std::string& second) {
    auto a = endOfDay(first), b = endOfDay(second);
    return a && b ? static_cast<int>(DeviceCalendar::daysBetween(*a, *b)) : 0;
}

std::string StringUtil::formatDateComment(const std::string& text) {
    // An unreadable text is no day at all, not today.
    if (!endOfDay(text)) return "";
    const std::string today = DeviceCalendar::format(DeviceCalendar::now(), "yyyyMMdd");
    // Today goes first, so the count is positive for days to come: tomorrow gives 1 and yesterday
    // -1. Swapping the arguments would swap the labels. `today` and `text` may be in different
    // forms, since endOfDay reads both.
    switch (compareDayDiffer(today, text)) {
    case -2: return localized("common_util_stringutil_01001", "前天");
    case -1: return localized("common_util_stringutil_01002", "昨天");
    case 0: return localized("common_util_stringutil_01003", "今天");
    case 1: return localized("common_util_stringutil_01004", "明天");
    case 2: return localized("common_util_stringutil_01005", "后天");
    default: return "";
    }
}

std::string StringUtil::formatterDateToString(std::optional<Date> date, const std::string& pattern) {
    // An unset date or an empty pattern gives "", so callers may pass an optional date on without
    // testing it.
    if (!date || pattern.empty()) return "";
    return DeviceCalendar::format(*date, pattern);
}

std::optional<StringUtil::Date> StringUtil::formatterStringToDate(const std::string& text,
                                                                  const std::string& pattern) {
    return DeviceCalendar::parse(text, pattern);
}

CFGregorianDate StringUtil::cfGregorianDateForNSDate(Date date) {
    // The day as the device's calendar shows it; writing "hh" and reading it back lands on the
    // same day, so the day's fields are taken directly.
    auto f = DeviceCalendar::fields(date);
    // Only year, month and day are handed over; the time of day in `date` does not reach the
    // result. The same holds for the methods here that return through this one.
    return makeCFGregorianDate(f.year, f.month, f.day);
}

std::optional<StringUtil::Date> StringUtil::nsDateForCFGregorianDate(const CFGregorianDate& date) {
    const std::string text = cfGregorianDateToString(date);
    // The text carries a time, so the full pattern is tried first. If that fails, the same text is
    // tried against the day pattern before giving up.
    if (auto d = DeviceCalendar::parse(text, "yyyy-MM-dd hh:mm:ss")) return d;
    return DeviceCalendar::parse(text, "yyyy-MM-dd");
}

CFGregorianDate StringUtil::stringDateToCFGregorianDate(const std::string& text) {
    auto date = DeviceCalendar::parse(text, "yyyy-MM-dd hh:mm:ss");
    if (!date) date = DeviceCalendar::parse(text, "yyyy-MM-dd");
    // An unreadable text yields a value-initialized date rather than an error, so callers have to
    // recognize that value themselves.
    if (!date) return CFGregorianDate{};
    return cfGregorianDateForNSDate(*date);
}

std::string StringUtil::cfGregorianDateToString(const CFGregorianDate& date) {
    char buf[96];
    // Fields are written without leading zeros, and the seconds lose their fraction: 59.9 becomes
    // 59. snprintf bounds the write to the buffer.
    std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", date.year, date.month, date.day, date.hour,
                  date.minute, static_cast<int>(date.second));
    return buf;
}

std::string StringUtil::cfGregorianDateToStringYMD(const CFGregorianDate& date) {
    char buf[64];
    // Month and day are padded to two digits, unlike in the form with a time, so month 5 and day 6
    // end in "-05-06".
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

std::string StringUtil::cfGregorianDateToString(const CFGregorianDate& date, const std::string& pattern) {
    // The same pattern both reads the unpadded date-and-time text and writes the result. It must
    // therefore fit that text's layout; one that cannot read it gives "".
    auto d = DeviceCalendar::parse(cfGregorianDateToString(date), pattern);
    return d ? DeviceCalendar::format(*d, pattern) : "";
}

std::string StringUtil::addDateByStr(const std::string& text, int days) {
    auto d = DeviceCalendar::parse(text, "yyyy-MM-dd");
    // An unreadable text gives "" here, whereas addDateByCfdate returns its argument unchanged.
    if (!d) return "";
    return DeviceCalendar::format(DeviceCalendar::addDays(*d, days), "yyyy-MM-dd");
}

CFGregorianDate StringUtil::addDateByCfdate(const CFGregorianDate& date, int days) {
    auto d = nsDateForCFGregorianDate(date);
    // A date that cannot be converted comes back as it was, which a caller cannot tell from adding
    // 0 days.
    if (!d) return date;
    return cfGregorianDateForNSDate(DeviceCalendar::addDays(*d, days));
}

StringUtil::Date StringUtil::addDateByNsdate(Date date, int days) {
    return DeviceCalendar::addDays(date, days);
}

int StringUtil::getWeekFromDate(const std::string& text) {
    // A blank text and an unreadable one both give -1, which lies outside the weekday range.
    if (isEmpty(text)) return -1;
    auto d = DeviceCalendar::parse(text, "yyyy-MM-dd");
    return d ? DeviceCalendar::fields(*d).weekday : -1;
}
