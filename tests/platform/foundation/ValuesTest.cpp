#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Values.h"
#include "tests/support/DeepJson.h"

using nlohmann::json;
namespace values = foundation::values;

TEST(Values, IntegerReadings) {
    struct Case {
        json in;
        long long expected;
    } cases[] = {
        {"12abc", 12},         {"abc", 0},        {"  -42", -42},  {"+7", 7},
        {"3.9", 3},            {"", 0},           {"- 5", 0},      {3.9, 3},
        {-3.9, -3},            {true, 1},         {false, 0},      {nullptr, 0},
        {json::array({1}), 0}, {json::object(), 0}, {"9999999999", 9999999999LL},
        {"99999999999999999999", LLONG_MAX},      {"-99999999999999999999", LLONG_MIN},
        {1e300, LLONG_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(values::longLongValue(c.in), c.expected) << c.in.dump();
    }
    // int saturates instead of wrapping.
    EXPECT_EQ(values::intValue(json("9999999999")), INT_MAX);
    EXPECT_EQ(values::intValue(json(-9999999999LL)), INT_MIN);
    EXPECT_EQ(values::intValue(json("12abc")), 12);
    EXPECT_EQ(values::intValue(std::string("  8 apples")), 8);
}

TEST(Values, RealReadings) {
    struct Case {
        json in;
        double expected;
    } cases[] = {
        {"2.5", 2.5},  {"  -1.25e2xyz", -125.0}, {".5", 0.5},   {"5.", 5.0}, {"1e", 1.0},
        {"abc", 0.0},  {"", 0.0},                {7, 7.0},      {true, 1.0}, {nullptr, 0.0},
        {"+3", 3.0},   {"1e-999", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(values::doubleValue(c.in), c.expected) << c.in.dump();
    }
    EXPECT_TRUE(std::isinf(values::doubleValue(json("1e999"))));
}

TEST(Values, BooleanReadings) {
    struct Case {
        json in;
        bool expected;
    } cases[] = {
        {"true", true},  {"YES", true},   {"y", true},    {"T", true},     {"1", true},
        {" 9", true},    {"-1", true},    {"0001", true}, {"false", false}, {"no", false},
        {"0", false},    {"000", false},  {"", false},    {"  ", false},   {"abc", false},
        {true, true},    {false, false},  {0, false},     {2, true},       {0.0, false},
        {0.5, true},     {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(values::boolValue(c.in), c.expected) << c.in.dump();
    }
}

TEST(Values, TextReadings) {
    struct Case {
        json in;
        std::string expected;
    } cases[] = {
        {"as is", "as is"}, {12, "12"},       {-3, "-3"},   {2.5, "2.5"}, {3.0, "3"},
        {0.1, "0.1"},       {nullptr, ""},    {true, "1"},  {false, "0"},
        {18446744073709551615ULL, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(values::stringValue(c.in), c.expected) << c.in.dump();
    }
}

TEST(Values, FieldOfAnythingIsSafe) {
    json reply = {{"code", "0"}};
    EXPECT_EQ(values::field(reply, "code"), "0");
    EXPECT_TRUE(values::field(reply, "missing").is_null());
    EXPECT_TRUE(values::field(json::array(), "code").is_null());
    EXPECT_TRUE(values::field(json(), "code").is_null());
}

// A text field is there only when the reply holds a text under the key: any other type reads as
// missing, never as an exception (json::value("ifSuccess", std::string()) throws on each).
TEST(Values, TextFieldIsThereOnlyForTexts) {
    const struct {
        json dict;
        std::optional<std::string> expected;
    } cases[] = {
        {{{"ifSuccess", "Y"}}, "Y"},
        {{{"ifSuccess", ""}}, ""},
        {{{"ifSuccess", 1}}, std::nullopt},
        {{{"ifSuccess", 2.5}}, std::nullopt},
        {{{"ifSuccess", true}}, std::nullopt},
        {{{"ifSuccess", nullptr}}, std::nullopt},
        {{{"ifSuccess", json::array({"Y"})}}, std::nullopt},
        {{{"ifSuccess", {{"a", 1}}}}, std::nullopt},
        {{{"other", "Y"}}, std::nullopt},
        {json::array({"ifSuccess", "Y"}), std::nullopt},
        {json("ifSuccess"), std::nullopt},
        {json(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dict.dump());
        EXPECT_EQ(values::textField(c.dict, "ifSuccess"), c.expected);
    }
}

// A text made on the device from bytes that are not UTF-8, inside a list, still reads as text.
TEST(Values, TextOfAListWithBytesThatAreNotUtf8) {
    const json list = json::array({std::string("a\xff")});
    EXPECT_EQ(values::stringValue(list), "[\"a\xef\xbf\xbd\"]");
}

// The reader of outside JSON: a value only for JSON within its depth; brackets in texts do not
// count; the ordered flavour keeps the writer's key order.
TEST(Values, ParseBoundedReadsOnlyJsonWithinItsDepth) {
    const struct {
        std::string text;
        int depth;
        bool read;
    } cases[] = {
        {"[[1]]", 2, true},
        {"[[1]]", 1, false},
        {R"({"a":[{}]})", 3, true},
        {R"({"a":[{}]})", 2, false},
        {R"({"a":"[[[[{{{{"})", 1, true},
        {R"({"a":"\"[[[["})", 1, true},
        {"7", 0, true},
        {"{\"a\":", 8, false},
        {"", 8, false},
        {lanyu::testing::nestedArrays(), values::kMaxReplyDepth, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + " within " + std::to_string(c.depth));
        EXPECT_EQ(values::parseBounded(c.text, c.depth).has_value(), c.read);
    }
    const auto ordered = values::parseBounded<nlohmann::ordered_json>(R"({"b":1,"a":2})", 1);
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ordered->begin().key(), "b");
}

// The first of values equal as == is told apart from its repeats, numbers equal across kinds.
TEST(Values, FirstSeenTellsTheFirstOfEqualValues) {
    const json values[] = {1, 1.0, "1", {{"a", 1}, {"b", "x"}}, {{"b", "x"}, {"a", 1.0}}, {1, 2}, {2, 1},
                           nullptr, nullptr, true, false, true, json::array(), json::object()};
    const bool first[] = {true, false, true, true, false, true, true, true, false, true, true, false, true, true};
    values::FirstSeen seen;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i].dump());
        EXPECT_EQ(seen.firstTime(values[i]), first[i]);
    }
}

// Numbers the same in exact value are one value to the repeat check and hash alike, across kinds
// and inside lists and dictionaries. Numbers the library calls equal only through its casts (a
// signed integer meets an unsigned one through a cast, either meets a float through rounding),
// whose chains would join whole ranges, stay apart.
TEST(Values, NumbersTheSameInExactValueRepeatAndHashAlike) {
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t topRun = top - (std::uint64_t{1} << 53); // 2^64 - 2^53 - 1
    struct Pair {
        json a, b;
        bool same;
    } pairs[] = {
        {1, 1.0, true}, {json(1u), 1, true}, {json(1u), 1.0, true}, {0, -0.0, true}, {0.0, -0.0, true},
        {-3, -3.0, true}, {2.5, 2.5, true}, {-1.0, -1, true}, {-1024.0, -1024, true},
        {json(std::int64_t{1} << 53), 0x1p53, true}, {json(std::uint64_t{1} << 63), 0x1p63, true},
        {json(most - 1), json(std::uint64_t(most) - 1), true}, {-0x1p53, json(-(std::int64_t{1} << 53)), true},
        {json(least), -0x1p63, true}, {0x1p64 - 0x1p53, json(topRun + 1), true},
        // Equal to the library through rounding or the cast only.
        {json(std::int64_t{1} << 53 | 1), 0x1p53, false}, {json(most), 0x1p63, false},
        {-1, json(top), false}, {json(top), 0x1p64, false}, {0x1p64, json(top - 1023), false},
        {json(top - 1023), -1024, false}, {json(-(std::int64_t{1} << 53) - 1), -0x1p53, false},
        {json(least), json(std::uint64_t{1} << 63), false},
        {json(-(std::int64_t{1} << 53) + 1), json(topRun + 2), false}, {json(topRun + 2), 0x1p64 - 0x1p53, false},
        {json(topRun + 1), json(-(std::int64_t{1} << 53)), false},
    };
    for (const auto& [a, b, same] : pairs) {
        SCOPED_TRACE(a.dump() + " " + b.dump());
        ASSERT_EQ(a, b);
        const json inList[] = {json::array({"x", a}), json::array({"x", b})};
        const json inDict[] = {json{{"n", a}}, json{{"n", b}}};
        for (const auto& [x, y] : {std::pair(&a, &b), std::pair(&inList[0], &inList[1]), std::pair(&inDict[0], &inDict[1])}) {
            EXPECT_EQ(values::sameValue(*x, *y), same);
            EXPECT_EQ(values::hashOf(*x) == values::hashOf(*y), same);
            values::FirstSeen seen;
            ASSERT_TRUE(seen.firstTime(*x));
            EXPECT_EQ(seen.firstTime(*y), !same) << "a repeat";
        }
    }
}

// Values that differ in one part, anywhere in them, hash apart: a long list of them spreads over
// the buckets of a set instead of all falling into one.
TEST(Values, ValuesDifferingInOnePartHashApart) {
    constexpr int n = 4000;
    struct Family {
        const char* name;
        json (*make)(int);
    } families[] = {
        {"a whole number", [](int i) { return json{{"cityName", "上海"}, {"n", i}}; }},
        {"a fraction", [](int i) { return json{{"cityName", "上海"}, {"n", i + 0.5}}; }},
        {"a large unsigned", [](int i) { return json{{"n", json((std::uint64_t{1} << 52) + std::uint64_t(i) * 3)}}; }},
        {"a negative past the runs", [](int i) { return json{{"n", -(i + 1) * 4096}}; }},
        {"a negative below -2^53", [](int i) { return json{{"n", -(std::int64_t{1} << 53) - 1 - i}}; }},
        {"an unsigned from 2^63", [](int i) { return json{{"n", (std::uint64_t{1} << 63) + std::uint64_t(i)}}; }},
        {"a float from 2^63", [](int i) { return json{{"n", 0x1p63 + i * 0x1p11}}; }},
        {"a number deep in a list", [](int i) { return json::array({"x", json::array({1, i})}); }},
        {"a text", [](int i) { return json{{"cityName", std::to_string(i)}}; }},
        {"a key", [](int i) { return json{{std::to_string(i), nullptr}}; }},
        {"a flag among numbers", [](int i) { return json::array({i / 2, i % 2 == 0}); }},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.name);
        std::vector<json> list;
        for (int i = 0; i < n; ++i) list.push_back(f.make(i));
        std::unordered_set<const json*, decltype([](const json* v) { return values::hashOf(*v); }),
                           decltype([](const json* a, const json* b) { return *a == *b; })>
            set;
        std::unordered_map<std::size_t, int> perHash;
        for (const auto& v : list) {
            set.insert(&v);
            ++perHash[values::hashOf(v)];
        }
        ASSERT_EQ(set.size(), std::size_t(n)) << "all different";
        std::size_t fullest = 0;
        for (std::size_t b = 0; b < set.bucket_count(); ++b) fullest = std::max(fullest, set.bucket_size(b));
        EXPECT_LE(fullest, 16u);
        EXPECT_GE(perHash.size(), std::size_t(n) - 2) << "hashes shared";
    }
}

// The ordered reader gives what the library's own ordered parse gives: keys in the writer's
// order, a repeated key keeping its first place with its last value, the same numbers, and
// nothing for what is not JSON; for small objects and for objects of many keys alike.
TEST(Values, OrderedReadingMatchesTheLibrarysOrderedParse) {
    std::string many = "{";
    for (int i = 60; i > 0; --i) many += "\"k" + std::to_string(i % 45) + "\":" + std::to_string(i) + ",";
    many += "\"k7\":{\"b\":1,\"a\":2,\"b\":[3]}}";
    const std::string cases[] = {
        R"({"b":1,"a":2,"c":{"z":null,"y":[1,2.5,-3,"x",true,false]}})",
        R"({"a":1,"b":2,"a":3})",
        R"({"a":{"x":1},"b":2,"a":[1],"c":{}})",
        R"([{"k":1,"k":{"n":2,"n":3}},[],{}])",
        R"({"\u0000":1,"":2,"\u0000":3})",
        R"([18446744073709551615,-9223372036854775808,1e5,0.1])",
        many,
        R"({"a":1,})",
        R"({"a" 1})",
        "[1,2",
        "[1e400]",
        "7 8",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        const auto ours = values::parseBounded<nlohmann::ordered_json>(text, values::kMaxReplyDepth);
        const auto library = nlohmann::ordered_json::parse(text, nullptr, false);
        ASSERT_EQ(ours.has_value(), !library.is_discarded());
        if (ours) {
            EXPECT_EQ(ours->dump(), library.dump());
        }
    }
}
