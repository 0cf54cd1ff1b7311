/*
 * Pins down how web addresses are read for page flags, activity start times and jumps into the
 * app's flight search. The flag reader searches the raw address, the two jump dictionaries decode
 * the address before splitting it, and flightJumpFromQuery looks at the query alone, so one
 * address can mean different things to different readers. The tables record these differences,
 * including results that look odd, because callers depend on the exact reading. All functions are
 * static, and the device time zone is the only state that is set here.
 */
#include <gtest/gtest.h>

#include "classes/web/PageLinkKeys.h"
#include "platform/foundation/Locale.h"

namespace {

using Flags = PageLinkKeys::PageFlags;

TEST(PageFlags, AreFoundByAPlainSearchOfTheWholeAddress) {
    struct Case {
        const char* url;
        bool isAct, isShare, hasActTime;
        // Empty optionals separate a value that could not be read from one that is present. The
        // share text is returned still percent-encoded, as %E5%A5%BD shows, so decoding is left to
        // the caller.
        std::optional<std::string> actTime, shareContent;
    };
    const Case cases[] = {
        {"http://m.example/p?a=1", false, false, false, {}, {}},
        // a flag written inside another parameter's value still counts
        {"http://m.example/p?next=x%3Fy&note=isAct=true", true, false, false, {}, {}},
        {"http://m.example/p?isAct=true&actTime=20140501100000&isShare=true&shareContent=%E5%A5%BD",
         true, true, true, "20140501100000", "%E5%A5%BD"},
        // the share text runs to the end, later parameters included
        {"http://m.example/p?isShare=true&shareContent=a%20b&x=1&y=2", false, true, false, {}, "a%20b&x=1&y=2"},
        // case-sensitive
        {"http://m.example/p?isact=true&ISSHARE=true", false, false, false, {}, {}},
        // a start time that nothing ends is present but unreadable
        {"http://m.example/p?isAct=true&actTime=20140501100000", true, false, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Flags f = PageLinkKeys::pageFlags(c.url);
        EXPECT_EQ(f.isAct, c.isAct);
        EXPECT_EQ(f.isShare, c.isShare);
        // hasActTime and actTime are separate answers: in the last case the name is found but no
        // following parameter closes the value, so the first is true and the second is empty.
        EXPECT_EQ(f.hasActTime, c.hasActTime);
        EXPECT_EQ(f.actTime, c.actTime);
        EXPECT_EQ(f.shareContent, c.shareContent);
    }
    // Read to the end, a start time that nothing ends is the rest of the address.
    EXPECT_EQ(PageLinkKeys::pageFlags("http://m.example/p?actTime=20140501100000").actTimeToEnd, "20140501100000");
    // When another parameter follows, this reading stops before it as well, giving 1 and not the
    // rest of the address. It differs from actTime only for a value at the very end.
    EXPECT_EQ(PageLinkKeys::pageFlags("http://m.example/p?actTime=1&isShare=true").actTimeToEnd, "1");
    EXPECT_EQ(PageLinkKeys::pageFlags("http://m.example/p?a=1").actTimeToEnd, std::nullopt);
}

// The fourteen digits are year, month, day, hour, minute and second. 10:00 on 1 May 2014 in
// Shanghai, eight hours ahead of UTC, is 02:00 UTC, which is 1398909600 seconds after the epoch;
// the zone is fixed first so that the result does not depend on the machine.
TEST(PageFlags, TheStartTimeIsReadInTheDeviceTimeZone) {
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    auto date = PageLinkKeys::actDate("20140501100000");
    ASSERT_TRUE(date);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(date->time_since_epoch()).count(), 1398909600);
    // The rejected texts are empty, one digit short, one digit long, and twice the right length
    // with characters that are not digits, so both length and content count.
    for (const char* bad : {"", "2014050110000", "201405011000001", "2014-05-01 10:", "2014050110000x"})
        EXPECT_FALSE(PageLinkKeys::actDate(bad)) << bad;
    // Years beyond the clock's span keep their side of every date within it.
    auto first = PageLinkKeys::actDate("00010101000000"), far = PageLinkKeys::actDate("25000101000000");
    // A 64-bit count of nanoseconds reaches only from about 1677 to 2262. Years 1 and 2500 lie
    // outside it, and a plain conversion could wrap round and swap early with late, so only their
    // order against a normal date is checked.
    ASSERT_TRUE(first && far);
    EXPECT_LT(*first, *date);
    EXPECT_GT(*far, *date);
    foundation::Locale::setTimeZoneId("");
}

// The value is part of the trigger: gotoApp=false sets off neither reader. They part only at
// gotoActivityFlights=1, which the web screen intercepts but which does not open the application
// from a banner.
TEST(AppLinks, TheWebScreenAndTheBannersReadTheTriggersDifferently) {
    struct Case {
        const char* url;
        bool web, banner;
    };
    const Case cases[] = {
        {"http://m.example/p?gotoApp=true", true, true},
        {"http://m.example/p?gotoAppFlightRes=true", true, true},
        {"http://m.example/p?gotoActivityFlights=0", true, true},
        {"http://m.example/p?gotoActivityFlights=1", true, false},
        {"http://m.example/p?gotoApp=false", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageLinkKeys::interceptedByWebScreen(c.url), c.web) << c.url;
        EXPECT_EQ(PageLinkKeys::opensApplication(c.url), c.banner) << c.url;
    }
}

// The trigger chooses the dictionary: gotoApp=true fills the query one, gotoAppFlightRes=true the
// list one, and the other stays empty. Without a trigger both are empty, even when the cities are
// given.
TEST(AppLinks, JumpDictionaries) {
    using nlohmann::json;
    struct Case {
        const char* name;
        const char* url;
        json query, list;
    };
    // An empty value such as backDate= adds no key. Decoding turns PEK%26toCityThreeCode%3DSZX
    // into PEK&toCityThreeCode=SZX, which then splits into two parameters. In the last case
    // decoding fails, so %E4 stays as written, and the departure city, whose value is not valid
    // UTF-8, gets no key at all.
    const Case cases[] = {
        {"no trigger", "http://m.example/p?fromCityThreeCode=PEK&toCityThreeCode=CAN", json::object(), json::object()},
        {"trigger without parameters", "http://m.example/p?gotoApp=true", json::object(), json::object()},
        {"query link",
         "http://m.example/p?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=CAN&goDate=2026-12-20&backDate=",
         {{"FromCityForJump", "PEK"}, {"ToCityForJump", "CAN"}, {"GoDateForJump", "2026-12-20"}},
         json::object()},
        {"result link with names, round trip",
         "http://m.example/p?gotoAppFlightRes=true&fromCityThreeCode=SHA&toCityThreeCode=PEK&goDate=2026-12-20"
         "&backDate=2026-12-24&fromCityName=%E4%B8%8A%E6%B5%B7&toCityName=%E5%8C%97%E4%BA%AC",
         json::object(),
         {{"FromCityForJump", "SHA"},
          {"ToCityForJump", "PEK"},
          {"GoDateForJump", "2026-12-20"},
          {"BackDateForJump", "2026-12-24"},
          {"FromCityNameForJump", "上海"},
          {"ToCityNameForJump", "北京"}}},
        {"a later duplicate wins; text after a second = is dropped",
         "http://m.example/p?gotoApp=true&fromCityThreeCode=PEK&fromCityThreeCode=SHA&toCityThreeCode=CAN=x",
         {{"FromCityForJump", "SHA"}, {"ToCityForJump", "CAN"}},
         json::object()},
        {"decoding comes before splitting: an encoded & splits the value",
         "http://m.example/p?gotoApp=true&fromCityThreeCode=PEK%26toCityThreeCode%3DSZX&goDate=1",
         {{"FromCityForJump", "PEK"}, {"ToCityForJump", "SZX"}, {"GoDateForJump", "1"}},
         json::object()},
        {"a part without = is skipped", "http://m.example/p?gotoApp=true&junk&toCityThreeCode=CAN",
         {{"ToCityForJump", "CAN"}}, json::object()},
        {"an address that does not decode is read as it came, without the bytes that are no text",
         "http://m.example/p?gotoApp=true&fromCityThreeCode=P\xff\xfeK&toCityThreeCode=CAN&goDate=%E4",
         {{"ToCityForJump", "CAN"}, {"GoDateForJump", "%E4"}}, json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageLinkKeys::getGotoFlightQueryDic(c.url), c.query);
        EXPECT_EQ(PageLinkKeys::getGotoFlightListDic(c.url), c.list);
        // The JSON library throws from dump() when a string is not valid UTF-8, so this shows that
        // no broken bytes reach the dictionary.
        EXPECT_NO_THROW(PageLinkKeys::getGotoFlightQueryDic(c.url).dump());
    }
}

// The flight-status banner reads a flight link from its query, by name: the first parameter
// counts like any other, and a link without both cities and the date gives nothing.
TEST(AppLinks, FlightLinksReadFromTheQuery) {
    using nlohmann::json;
    // The same three entries are expected from the first two addresses, which differ in parameter
    // order and in being absolute or relative.
    const json route = {{"FromCityForJump", "PEK"}, {"ToCityForJump", "CAN"}, {"GoDateForJump", "2027-01-15"}};
    struct Case {
        const char* name;
        const char* url;
        json jump;
    };
    // Unlike the pair of dictionaries above, one result serves both triggers. An empty toCityName
    // adds no key, a missing date empties the whole result, and a route placed after # is not part
    // of the query and so does not count.
    const Case cases[] = {
        {"the first parameter", "http://m.example/p?fromCityThreeCode=PEK&toCityThreeCode=CAN&goDate=2027-01-15&gotoApp=true",
         route},
        {"relative to its page, with a part without =", "p.html?gotoApp=true&junk&fromCityThreeCode=PEK&toCityThreeCode=CAN&goDate=2027-01-15",
         route},
        {"names and the return date", "p.html?gotoAppFlightRes=true&fromCityThreeCode=PEK&toCityThreeCode=CAN&goDate=2027-01-15"
         "&backDate=2027-01-20&fromCityName=%E5%8C%97%E4%BA%AC&toCityName=",
         {{"FromCityForJump", "PEK"}, {"ToCityForJump", "CAN"}, {"GoDateForJump", "2027-01-15"},
          {"BackDateForJump", "2027-01-20"}, {"FromCityNameForJump", "北京"}}},
        {"no date", "p.html?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=CAN", json::object()},
        {"the route only in the fragment", "p.html?gotoApp=true#fromCityThreeCode=PEK&toCityThreeCode=CAN&goDate=1",
         json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageLinkKeys::flightJumpFromQuery(c.url), c.jump);
    }
}

// Empty pieces between and after separators are kept, so a&&b& gives four pieces, the last one
// empty. An empty text is the exception: it gives no pieces at all, not a single empty one.
TEST(AppLinks, SplitKeepsEveryPiece) {
    using V = std::vector<std::string>;
    EXPECT_EQ(PageLinkKeys::splitUrl("", "&"), V{});
    EXPECT_EQ(PageLinkKeys::splitUrl("a", "&"), V{"a"});
    EXPECT_EQ(PageLinkKeys::splitUrl("a&&b&", "&"), (V{"a", "", "b", ""}));
}

} // namespace
