/*
 * Checks the text helpers: what counts as empty, comparison and search, character classes,
 * formatting, text measurement, the link parser and the older cipher. Many of these helpers have
 * rules that differ from what a standard function of similar name would do, and the cases pin
 * those rules down. Link parsing has the largest table, since one result object carries status,
 * type, action and fields together.
 */
#include <gtest/gtest.h>

#include "classes/common/StringUtil.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"

using nlohmann::json;

namespace {

TEST(StringUtilTest, Emptiness) {
    // Spaces, tabs and the ideographic space are ignored wherever they stand, and what remains is
    // empty if it has no characters or spells "null" in any letter case. So "n u\tl l" is empty. A
    // newline is not ignored, which makes "\n" a text with content.
    struct Case {
        const char* text;
        bool empty;
    } cases[] = {
        {"", true},      {"   ", true},  {"\t", true},     {"NULL", true}, {"null", true},
        {" nUlL ", true}, {"0", false},  {"a b", false},   {"\n", false},  {"\xE3\x80\x80", true}, // ideographic space
        {"n u\tl l", true}, {"nul", false}, {"nulls", false}, {"\xE3\x80\x80null\xE3\x80\x80", true},
        {"nu\xE3\x80\x80ll", true}, {"null\xE3\x80\x80x", false}, {"\xC3\xA9", false}, {"abcde\xE3\x80\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::isEmpty(c.text), c.empty) << '"' << c.text << '"';
    EXPECT_TRUE(StringUtil::isEmpty(json(nullptr)));
    // Text with content comes back untouched, outer spaces included; the blank test decides but
    // does not trim.
    EXPECT_EQ(StringUtil::convertEmpty(" a b "), " a b ");
    EXPECT_EQ(StringUtil::convertEmpty("Null"), "");
    // trim removes spaces and tabs inside the text too but leaves the newline, while trimForSide
    // works on the two ends only.
    EXPECT_EQ(StringUtil::trim(" a b\t\n"), "ab\n");
    EXPECT_EQ(StringUtil::trimForSide(" a b\t"), "a b");
    EXPECT_EQ(StringUtil::trimForSide(""), "");

    EXPECT_FALSE(StringUtil::isObjectEmpty(json(0)));
    EXPECT_TRUE(StringUtil::isObjectEmpty(json(nullptr)));
    EXPECT_TRUE(StringUtil::isObjectEmpty(json("")));
    // isObjectEmpty goes by length, so a single space has content here although isEmpty calls it
    // empty. The two are not interchangeable.
    EXPECT_FALSE(StringUtil::isObjectEmpty(json(" ")));
    EXPECT_TRUE(StringUtil::isObjectEmpty(json::array()));
    EXPECT_TRUE(StringUtil::isObjectEmpty(json::object()));
    // Anything that is not an array counts as empty, even a filled object, so a false answer also
    // tells the caller that the value can be indexed.
    EXPECT_TRUE(StringUtil::isEmptyByArray(json::object({{"a", 1}})));
    EXPECT_FALSE(StringUtil::isEmptyByArray(json::array({1})));
    EXPECT_FALSE(StringUtil::isEmptyByDictionary(json::object({{"a", 1}})));
    EXPECT_EQ(StringUtil::replaceIfEmpty(json(""), json("x")), json("x"));
    // A number is replaced although isObjectEmpty does not call numbers empty, while a single
    // space is kept. The replacement thus also guards the type.
    EXPECT_EQ(StringUtil::replaceIfEmpty(json(5), json("x")), json("x"));
    EXPECT_EQ(StringUtil::replaceIfEmpty(json(" "), json("x")), json(" "));
}

TEST(StringUtilTest, ComparisonAndSearch) {
    using Opt = std::optional<std::string>;
    EXPECT_TRUE(StringUtil::equalsIgnoreCase(Opt("Abc"), Opt("aBC")));
    EXPECT_FALSE(StringUtil::equalsIgnoreCase(Opt("Abc"), Opt("abd")));
    // An absent first text equals only another absent text.
    EXPECT_TRUE(StringUtil::equalsIgnoreCase(std::nullopt, std::nullopt));
    EXPECT_FALSE(StringUtil::equalsIgnoreCase(std::nullopt, Opt("a")));
    EXPECT_FALSE(StringUtil::equalsIgnoreCase(Opt("a"), std::nullopt));

    EXPECT_TRUE(StringUtil::startsWith("abc", "ab"));
    EXPECT_FALSE(StringUtil::startsWith("ab", "abc"));
    // An empty prefix does not match, unlike with std::string::starts_with.
    EXPECT_FALSE(StringUtil::startsWith("abc", ""));
    EXPECT_TRUE(StringUtil::endsWith("abc", "bc"));
    EXPECT_EQ(StringUtil::removeEndsWith("a.png", ".png"), "a");
    EXPECT_EQ(StringUtil::removeEndsWith("a.png", ".jpg"), "a.png");
    // Matches do not overlap: "aaaa" holds "aa" twice, where a search advancing by one character
    // would find three.
    EXPECT_EQ(StringUtil::numberForString("aaaa", "aa"), 2);
    EXPECT_EQ(StringUtil::numberForString("", "a"), 0);
    // The answer is the index of the last character of the last match: "bc" starts at 4 and ends
    // at 5.
    EXPECT_EQ(StringUtil::lastIndexForString("abcabc", "bc"), 5);
    EXPECT_EQ(StringUtil::lastIndexForString("abc", "a"), -1); // its last character is at 0
    EXPECT_EQ(StringUtil::lastIndexForString("abc", "x"), -1);
    // Positions count characters. In UTF-8 bytes the "a" would stand at 6, as the two characters
    // before it take three bytes each.
    EXPECT_EQ(StringUtil::lastIndexForString("中文a", "a"), 2);
    // Elements are compared by their text, so the number 3 finds "3" and, below, "2" finds the
    // number 2.
    EXPECT_EQ(StringUtil::indexOfArrayByEquels(json::array({"1", 2, "3"}), json(3)), 2);
    EXPECT_EQ(StringUtil::indexOfArrayByEquels(json::array({"1", 2}), json("2")), 1);
    EXPECT_EQ(StringUtil::indexOfArrayByEquels(json::array(), json("2")), -1);
}

TEST(StringUtilTest, CharacterChecks) {
    EXPECT_TRUE(StringUtil::charIsLetter("abcXYZ"));
    // With no character to object to, an empty text passes as letters. charIsAllNum below refuses
    // it.
    EXPECT_TRUE(StringUtil::charIsLetter(""));
    EXPECT_FALSE(StringUtil::charIsLetter("ab1"));
    // True is the answer for a text without digits and false for one that contains a digit, so it
    // must not be read as "is a number".
    EXPECT_TRUE(StringUtil::charIsNum("abc"));
    EXPECT_FALSE(StringUtil::charIsNum("ab1"));
    EXPECT_TRUE(StringUtil::charIsAllNum("0123"));
    EXPECT_FALSE(StringUtil::charIsAllNum(""));
    EXPECT_FALSE(StringUtil::charIsAllNum("null"));
    EXPECT_FALSE(StringUtil::charIsAllNum("12a"));
    // Each character is tested alone behind a harmless "ab", so a failure names the one that
    // slipped through.
    for (char c : std::string("~!@#$%^&*()_+[]{}\\|;:'\",<.>/?"))
        EXPECT_FALSE(StringUtil::isSecureString(std::string("ab") + c)) << c;
    EXPECT_TRUE(StringUtil::isSecureString("ab-="));
    EXPECT_TRUE(StringUtil::checkIllegalStr("张三"));
    EXPECT_FALSE(StringUtil::checkIllegalStr("张三1"));
    // The check is loose, and no dot is needed after the @. A text that counts as empty, such as
    // "null", is refused.
    EXPECT_TRUE(StringUtil::validateEmail("a@b"));
    EXPECT_FALSE(StringUtil::validateEmail("null"));
    EXPECT_TRUE(StringUtil::isOnlyContainNumber("123"));
    EXPECT_FALSE(StringUtil::isOnlyContainNumber(""));
    EXPECT_TRUE(StringUtil::isOnlyContainEnglishNumber("Ab12"));
    EXPECT_TRUE(StringUtil::isOnlyContainChinaEnglish("张三Zhang"));
    EXPECT_FALSE(StringUtil::isOnlyContainChinaEnglish("张 三"));
    EXPECT_FALSE(StringUtil::isOnlyContainChinaEnglish("龦")); // U+9FA6, past the range
    // This character is U+9FA5, the last one inside the accepted range.
    EXPECT_TRUE(StringUtil::isOnlyContainChinaEnglishNumber("龥1"));
    // Only the text "true" counts. A JSON boolean gives false, so a value must still be in text
    // form when it gets here.
    EXPECT_TRUE(StringUtil::javaBooleanToIOSBool(json("true")));
    EXPECT_FALSE(StringUtil::javaBooleanToIOSBool(json(true)));
    EXPECT_TRUE(StringUtil::stringToBool("YES"));
    EXPECT_FALSE(StringUtil::stringToBool("yes"));
}

TEST(StringUtilTest, Formatting) {
    EXPECT_EQ(StringUtil::patchZero(7, 3), "007");
    // The width is a minimum: longer numbers are not cut.
    EXPECT_EQ(StringUtil::patchZero(1234, 3), "1234");
    EXPECT_EQ(StringUtil::tailStar("成人", 2), "成人*(2)");
    EXPECT_EQ(StringUtil::convertStrForExpressStatusDate("2014-05-01"), "05-01");
    EXPECT_EQ(StringUtil::convertStrForExpressStatusDate("05-01"), "05-01");
    EXPECT_EQ(StringUtil::convertStrForExpressStatusDate(" "), "");
    // Only the ending is compared, which leaves the currency mark in front of the amount open.
    EXPECT_TRUE(StringUtil::getPrice(json(12.5)).ends_with("12.5"));
}

TEST(StringUtilTest, MeasurementGrowsWithTheText) {
    ui::Font font = ui::Font::system(14);
    // An empty text or a missing font measures 0, so neither needs a check by the caller.
    EXPECT_EQ(StringUtil::getHeightForValue("", &font, 100), 0);
    EXPECT_EQ(StringUtil::getHeightForValue("abc", nullptr, 100), 0);
    double one = StringUtil::getHeightForValue("航班", &font, 100);
    double many = StringUtil::getHeightForValue(std::string(60, 'x'), &font, 100);
    EXPECT_GT(one, 0);
    EXPECT_GT(many, one);
    EXPECT_LT(StringUtil::getWidthForValue("ab", &font, 20), StringUtil::getWidthForValue("abc", &font, 20));
    // Under this system version the height has an upper bound of 2000, which 100,000 characters in
    // a width of 10 would otherwise far exceed. The version outlives the test, hence the reset.
    // EXPECT does not leave the function on failure, so the reset still runs.
    ui::Device::setSystemVersion("6.1");
    EXPECT_LE(StringUtil::getHeightForValue(std::string(100000, 'x'), &font, 10), 2000);
    ui::Device::reset();
}

TEST(StringUtilTest, LinkParser) {
    // A link without an action has type "0", and its result is the link text itself instead of a
    // field object.
    auto plain = StringUtil::parseURL(json("http://m.example.com/a.html?x=1"), false);
    EXPECT_EQ(plain["URLStatus"], "1");
    EXPECT_EQ(plain["URLType"], "0");
    EXPECT_EQ(plain["URLResult"], "http://m.example.com/a.html?x=1");

    // Several rules show in the table. A part without "=" ends the reading, so "city" after
    // "broken" is lost. Escapes are undone before the split, so v=a%26b=c gives v as "a" and b as
    // "c". A repeated key keeps its last value. gotoAppFlightRes is chosen even when gotoApp is
    // present too, and gotoActivityFlights counts as an action with the value 0 as well.
    struct Case {
        const char* link;
        const char* action;
        json fields;
    } cases[] = {
        {"http://h/p?gotoApp=true&city=PEK", "gotoApp", {{"gotoApp", "true"}, {"city", "PEK"}}},
        {"http://h/p?gotoApp=true&broken&city=PEK", "gotoApp", {{"gotoApp", "true"}}},
        {"http://h/p?gotoApp=true&v=a%26b=c", "gotoApp", {{"gotoApp", "true"}, {"v", "a"}, {"b", "c"}}},
        {"http://h/p?gotoAppFlightRes=true&gotoApp=true", "gotoAppFlightRes",
         {{"gotoAppFlightRes", "true"}, {"gotoApp", "true"}}},
        {"http://h/p?gotoActivityFlights=0&value=3", "gotoActivityFlights",
         {{"gotoActivityFlights", "0"}, {"value", "3"}}},
        {"http://h/p?a=1&a=2&gotoApp=true", "gotoApp", {{"a", "2"}, {"gotoApp", "true"}}},
        // Written relative to its page, as the pages write their own links.
        {"a.html?gotoApp=true&x=1", "gotoApp", {{"gotoApp", "true"}, {"x", "1"}}},
        {"?gotoApp=true&x=1#part", "gotoApp", {{"gotoApp", "true"}, {"x", "1"}}},
    };
    for (const auto& c : cases) {
        auto r = StringUtil::parseURL(json(c.link), false);
        EXPECT_EQ(r["URLStatus"], "1") << c.link;
        EXPECT_EQ(r["URLType"], "1") << c.link;
        EXPECT_EQ(r["URLAppAction"], c.action) << c.link;
        EXPECT_EQ(r["URLResult"], c.fields) << c.link;
    }

    // The whole object is compared, so for null, a number or an empty text the status is the only
    // key and the others must not be read.
    EXPECT_EQ(StringUtil::parseURL(json(nullptr), false), json({{"URLStatus", "0"}}));
    EXPECT_EQ(StringUtil::parseURL(json(5), false), json({{"URLStatus", "0"}}));
    EXPECT_EQ(StringUtil::parseURL(json(""), false), json({{"URLStatus", "0"}}));
    // No query: an action link that cannot be read.
    auto noQuery = StringUtil::parseURL(json("http://h/gotoApp=true"), false);
    // The type stays "1" because the link names an action; the status alone tells that its fields
    // could not be read.
    EXPECT_EQ(noQuery["URLStatus"], "0");
    EXPECT_EQ(noQuery["URLType"], "1");
    // The fragment is no query, however it reads.
    auto fragmentOnly = StringUtil::parseURL(json("a.html#gotoApp=true&x=1"), false);
    EXPECT_EQ(fragmentOnly["URLStatus"], "0");
    EXPECT_EQ(fragmentOnly["URLType"], "1");
    // Spaces do not stand in a URL unless escaped.
    EXPECT_EQ(StringUtil::parseURL(json("http://h/a b"), false)["URLStatus"], "0");
    // With true as second argument the text is escaped first, so the space and the Chinese
    // character no longer make it invalid. The field value still arrives unescaped.
    auto escaped = StringUtil::parseURL(json("http://h/a b?gotoApp=true&n=张"), true);
    EXPECT_EQ(escaped["URLStatus"], "1");
    EXPECT_EQ(escaped["URLResult"]["n"], "张");

    // The split is at the first separator, so "a=b=c" keeps "b=c" as its value. The value may be
    // empty, but the key may not.
    EXPECT_EQ(StringUtil::parseMapValue("a=", "="), std::make_optional(std::make_pair(std::string("a"), std::string(""))));
    EXPECT_EQ(StringUtil::parseMapValue("a=b=c", "="), std::make_optional(std::make_pair(std::string("a"), std::string("b=c"))));
    EXPECT_FALSE(StringUtil::parseMapValue("=a", "="));
    EXPECT_FALSE(StringUtil::parseMapValue("ab", "="));
    EXPECT_FALSE(StringUtil::parseMapValue("", "="));
}

TEST(StringUtilTest, OlderTextCipherRoundTrip) {
    // The last argument gives the direction: 0 enciphers and 1 deciphers. The round trip needs the
    // same key both times.
    const std::string cipher = StringUtil::stringkCCEncrypt("张三", "key123", 0);
    EXPECT_NE(cipher, "张三");
    EXPECT_EQ(StringUtil::stringkCCEncrypt(cipher, "key123", 1), "张三");
    EXPECT_FALSE(StringUtil::stringkCCEncrypt("abc").empty());
}

} // namespace
