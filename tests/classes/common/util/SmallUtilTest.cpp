/*
 * Checks small stand-alone helpers: JSON writing, masking of card numbers, pinyin initials, UTF-8
 * decoding and image scaling. Most tests run a table of inputs and exact results through one
 * function. Two go further: the JSON writer's output is parsed back, and the pinyin table is
 * compared with ICU's own transliteration over its whole range.
 */
#include <gtest/gtest.h>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "classes/common/ArrayToJson.h"
#include "classes/common/EncryptString.h"
#include "classes/common/ImageUtil.h"
#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/Utf8.h"

using nlohmann::json;

namespace {

TEST(ArrayToJsonTest, WritesTextsArraysAndDictionaries) {
    // Only texts, arrays and dictionaries are written. A number is left out together with its key,
    // so "n" vanishes instead of appearing as null.
    EXPECT_EQ(ArrayToJson::jsonStringWithDictionary({{"a", "x"}, {"n", 5}}), R"({"a":"x"})");
    EXPECT_EQ(ArrayToJson::jsonStringWithArray(json::array()), "[]");
    EXPECT_EQ(ArrayToJson::jsonStringWithDictionary(json::object()), "{}");
    // Of the six elements three remain, as the number, the boolean and the null are skipped.
    // Positions in the output thus need not match those in the input.
    EXPECT_EQ(ArrayToJson::jsonStringWithArray({"a", 1, true, nullptr, json::array({"b"}), {{"k", "v"}}}),
              R"(["a",["b"],{"k":"v"}])");
    EXPECT_EQ(ArrayToJson::jsonStringWithString("座位"), "\"座位\"");
    // A bare number, boolean or null has no written form at all, so the result is absent and not
    // an empty text.
    EXPECT_FALSE(ArrayToJson::jsonStringWithObject(json(3)));
    EXPECT_FALSE(ArrayToJson::jsonStringWithObject(json(false)));
    EXPECT_FALSE(ArrayToJson::jsonStringWithObject(json(nullptr)));
}

// Whatever the text holds, the output reads back as the same JSON value.
TEST(ArrayToJsonTest, EscapesSoTheOutputIsValidJson) {
    // The text is a std::string because one case holds a NUL character; its explicit length of 5
    // keeps the "x" behind it, where a C string would end at "nul".
    struct Case {
        std::string text, written;
    } cases[] = {
        {"say \"hi\"\nbye", R"("say \"hi\"\nbye")"},
        {"a\\b", R"("a\\b")"},
        {"a\\\"b", R"("a\\\"b")"},
        {"tab\there", R"("tab\there")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x1f", R"("\u001f")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayToJson::jsonStringWithString(c.text), c.written);
        // Parsing back catches an escape that matches the written form above but does not mean the
        // same text.
        EXPECT_EQ(json::parse(ArrayToJson::jsonStringWithString(c.text)), json(c.text));
    }
    json dict = {{"k\"ey\\", "v\n"}};
    EXPECT_EQ(json::parse(ArrayToJson::jsonStringWithDictionary(dict)), dict);
}

TEST(EncryptStringTest, MasksNumbers) {
    // The type and the length choose the mask. Type 1 keeps six characters in front and hides
    // eight: 18 characters leave the last four visible, 15 leave the last one. Type -10 keeps
    // three and four of eleven, and type 2 keeps two at each end, so nine characters get five
    // stars. Numbers too short for their mask come back whole, and a blank or "null" becomes
    // empty.
    struct Case {
        int type;
        const char* number;
        const char* masked;
    } cases[] = {
        {1, "110101199001011234", "110101********1234"},
        {1, "110101900101123", "110101********3"},
        {1, "11010190010112", "11010190010112"},
        {-10, "13812345678", "138****5678"},
        {-10, "1381234", "1381234"},
        {2, "G12345678", "G1*****78"},
        {2, "12345", "12345"},
        {2, " ", ""},
        {2, "null", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EncryptString::encryptCardNo(c.type, c.number), c.masked) << c.number;
    EXPECT_EQ(EncryptString::padRight(3), "***");
    // Zero and negative counts give an empty text, so a caller may pass a computed length without
    // checking its sign.
    EXPECT_EQ(EncryptString::padRight(0), "");
    EXPECT_EQ(EncryptString::padRight(-2), "");
}

// The table covers 0x4E00 to 0x9FA5. A unit outside it comes back as its low byte, which leaves
// 'A' and '7' as they are and turns 0x9FA6 into 0xA6.
TEST(PinyinFirstLetterTest, TableAndOtherCodeUnits) {
    struct Case {
        unsigned short unit;
        char letter;
    } cases[] = {
        {0x4E00, 'y'}, // 一
        {0x5317, 'b'}, // 北
        {0x4EAC, 'j'}, // 京
        {0x4E0A, 's'}, // 上
        {0x6D77, 'h'}, // 海
        {0x5E7F, 'g'}, // 广
        {0x91CD, 'z'}, // 重
        {0x9FA5, 'y'}, // 龥
        {'A', 'A'},    {'7', '7'},
        {0x9FA6, static_cast<char>(0xA6)},
        {0x4DFF, static_cast<char>(0xFF)},
    };
    for (const auto& c : cases) EXPECT_EQ(PinyinFirstLetter(c.unit), c.letter) << std::hex << c.unit;
}

// The leading character of a text, whole or not at all: a broken or overlong sequence gives none.
TEST(Utf8CodePointTest, DecodesTheLeadingCharacter) {
    struct Case {
        std::string text;
        std::optional<char32_t> cp;
    } cases[] = {
        {"", std::nullopt},
        {"A", U'A'},
        {"\xC3\xA9x", U'\u00E9'},
        {"北京", U'\u5317'},
        {"\xF0\x9F\x98\x80", U'\U0001F600'},
        {"\xE5\x8C", std::nullopt},     // cut short
        {"\x80", std::nullopt},          // stray continuation byte
        {"\xC0\x80", std::nullopt},     // overlong
        {"\xED\xA0\x80", std::nullopt}, // surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(utf8CodePoint(c.text), c.cp);
    }
}

// The lookup takes the whole word and answers in upper case, whereas PinyinFirstLetter works on
// one unit and answers in lower case. A word without an entry gives no value, so the caller can
// fall back to the single-character table.
TEST(PinyinFirstLetterTest, PolyphoneInitials) {
    EXPECT_EQ(polyphoneInitial("长沙"), "C");
    EXPECT_EQ(polyphoneInitial("重庆"), "C");
    EXPECT_EQ(polyphoneInitial("厦门"), "X");
    EXPECT_EQ(polyphoneInitial("北京"), std::nullopt);
    EXPECT_EQ(polyphoneInitial(""), std::nullopt);
}

// The table against the transliteration it was taken from; only the ten hand-filled characters
// may differ, and no reading begins with i, u or v.
TEST(PinyinFirstLetterTest, TableMatchesTheHanToLatinReadings) {
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, st));
    // Without a transliterator there is nothing to compare with, and the loop below would use a
    // null pointer, so the test stops here.
    ASSERT_TRUE(U_SUCCESS(st));
    int handFilled = 0;
    for (UChar32 c = 0x4E00; c <= 0x9FA5; ++c) {
        char letter = PinyinFirstLetter(static_cast<unsigned short>(c));
        // ASSERT ends the test at the first mismatch; EXPECT could report up to 20,902 of them.
        ASSERT_TRUE(letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v') << std::hex << c;
        icu::UnicodeString s(c);
        t->transliterate(s);
        std::string reading;
        s.toUTF8String(reading);
        // The cast to unsigned char is required, since std::tolower is undefined for negative
        // values. An untransliterated character starts with a byte above 0x7F, which falls outside
        // a to z and is counted below.
        char expected = reading.empty() ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(reading[0])));
        if (expected < 'a' || expected > 'z') {
            ++handFilled;
            continue;
        }
        ASSERT_EQ(letter, expected) << std::hex << c;
    }
    // An exact count also notices when the ICU data in use begins or ceases to read a character.
    EXPECT_EQ(handFilled, 10);
}

// Four bytes make a pixel, in the order red, green, blue, alpha, row by row from the top, so the 2
// x 2 image takes 16 bytes.
foundation::Image checker() {
    // 2 x 2: red, green / blue, white
    return foundation::Image(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

TEST(ImageUtilTest, ScalesAndFills) {
    auto big = ImageUtil::scaleImage(checker(), ui::Size{4, 6});
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width(), 4);
    EXPECT_EQ(big->height(), 6);
    EXPECT_EQ(big->pixels()[0], 255);                 // top left stays red
    // The last of 24 pixels has index 23, so its bytes start at 92 and 93 is its green one. Green
    // tells white from the blue pixel to its left in the source, where that byte is 0.
    EXPECT_EQ(big->pixels()[(6 * 4 - 1) * 4 + 1], 255); // bottom right stays white

    auto doubled = ImageUtil::scaleImage(checker(), 2.0);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->size(), (foundation::Size{4, 4}));
    // A factor of zero keeps the source size. In the form with two numbers, these are a target
    // width and height: -1 keeps the width of 2, and 5 becomes the height.
    EXPECT_EQ(ImageUtil::scaleImage(checker(), 0.0)->size(), (foundation::Size{2, 2}));
    EXPECT_EQ(ImageUtil::scaleImage(checker(), -1.0, 5.0)->size(), (foundation::Size{2, 5}));
    EXPECT_FALSE(ImageUtil::scaleImage(foundation::Image(), 2.0));
    EXPECT_FALSE(ImageUtil::scaleImage(foundation::Image(), ui::Size{3, 3}));

    auto fill = ImageUtil::createImageWithColor(ui::Color::rgb(10, 20, 30, 0.5));
    EXPECT_EQ(fill.size(), (foundation::Size{320, 80}));
    // Counting from the end reads the last pixel, which shows that the fill reaches the far
    // corner. Its alpha is 0.5 times 255, or 127.5, rounded to 128.
    EXPECT_EQ(fill.pixels()[fill.pixels().size() - 4], 10);
    EXPECT_EQ(fill.pixels()[fill.pixels().size() - 1], 128);
}

} // namespace
