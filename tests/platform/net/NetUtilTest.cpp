/*
 * Checks the small helpers around URL loading: header fields, a response's type and length, types
 * by file extension, interface addresses and reachability. The header tests feed HeaderMap raw
 * reply lines or direct calls and compare the merged fields, then repeat that at sizes around its
 * index threshold and at thousands of fields. The rest are short tables of inputs and expected
 * answers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HeaderMap.h"
#include "platform/net/InterfaceAddress.h"
#include "platform/net/MimeType.h"
#include "platform/net/Reachability.h"
#include "platform/net/URLResponse.h"
#include "tests/support/Growth.h"

using namespace net;

// set() replaces a field's value and add() joins to it with a comma, both under any spelling of
// the name. So four calls leave two fields, and X-A reads "1, 2".
TEST(HeaderMapTest, NamesIgnoreCaseAndKeepFirstSpellingAndOrder) {
    HeaderMap h;
    h.set("Content-Type", "text/html");
    h.set("X-A", "1");
    h.set("content-type", "application/x-www-form-urlencoded"); // replaces in place
    h.add("x-a", "2");
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.begin()->first, "Content-Type");
    EXPECT_EQ(h.value("CONTENT-TYPE"), "application/x-www-form-urlencoded");
    EXPECT_EQ(h.value("X-a"), "1, 2");
    EXPECT_EQ(h.value("absent"), "");
    h.remove("CONTENT-type");
    EXPECT_FALSE(h.has("Content-Type"));
    EXPECT_EQ(h.toJson(), nlohmann::json({{"X-A", "1, 2"}}));
}

// Covers the odd lines of a head: a continuation with no field before it, a line without a colon
// and an empty line are dropped, and blanks around a value are trimmed. A folded line joins with a
// space and a repeated field with a comma, which gives "one two, three". Only the first colon
// divides, so the time keeps its own.
TEST(HeaderMapTest, HeadLinesAsAReplyGivesThem) {
    HeaderMap h;
    for (const char* line : {" orphan continuation\r\n", "Content-Type:  text/plain \r\n", "no colon here\r\n",
                             "X-Long: one\r\n", "\t two\r\n", "x-long: three\n", "Empty:\r\n",
                             "Time: 12:30:00\r\n", ""})
        h.addLine(line);
    EXPECT_EQ(h.toJson(), nlohmann::json({{"Content-Type", "text/plain"},
                                          {"X-Long", "one two, three"},
                                          {"Empty", ""},
                                          {"Time", "12:30:00"}}));
}

TEST(HeaderMapTest, AContinuationContinuesTheRepeatedFieldItFollows) {
    HeaderMap h;
    // The third line merges into A, the first field, though B was added last. The continuation
    // must follow the field just written, not the last one in order, or "more" would end up on B.
    for (const char* line : {"A: 1\r\n", "B: 2\r\n", "a: 3\r\n", "\t more\r\n"}) h.addLine(line);
    EXPECT_EQ(h.toJson(), nlohmann::json({{"A", "1, 3 more"}, {"B", "2"}}));
    h.remove("a");
    // The field last written is gone, so this line has nothing to continue and is dropped; it must
    // not attach to B, which remains.
    h.addLine(" orphaned by the removal\r\n");
    h.addLine("b: 4\r\n");
    h.addLine(" and so on\r\n");
    EXPECT_EQ(h.toJson(), nlohmann::json({{"B", "2, 4 and so on"}}));
    EXPECT_EQ(h.begin()->first, "B");
}

// A few fields are found by a look along them, more through an index built once they pass the
// few: on either side of that, and across it, every field is found by any spelling, in order.
TEST(HeaderMapTest, FieldsAreFoundAlikeOnEitherSideOfTheIndex) {
    const std::size_t few = HeaderMap::kLookedAlongMost;
    // The sizes straddle the threshold. At few + 1 the removal below brings the map back to few
    // fields and X-New takes it past the threshold again. The checks need at least four fields:
    // with three, X-Field-2 would be the newest and hold "last".
    for (std::size_t count : {few - 1, few, few + 1, few + 2, 3 * few}) {
        SCOPED_TRACE(count);
        HeaderMap h;
        for (std::size_t i = 0; i < count; ++i) h.addLine("X-Field-" + std::to_string(i) + ": " + std::to_string(i) + "\r\n");
        h.add("x-field-0", "again");           // the first field, named otherwise
        h.set("X-FIELD-" + std::to_string(count - 1), "last"); // the newest, replaced in place
        h.remove("x-Field-1");
        h.addLine("x-field-2: more\r\n");
        h.addLine("\tfolded\r\n");
        ASSERT_EQ(h.size(), count - 1);
        EXPECT_EQ(h.value("X-field-0"), "0, again");
        EXPECT_FALSE(h.has("X-Field-1"));
        EXPECT_EQ(h.value("X-FIELD-2"), "2, more folded");
        EXPECT_EQ(h.value("x-field-" + std::to_string(count - 1)), "last");
        // The fields no call touched keep their own number; 0, 2 and the newest are checked above,
        // and 1 is gone.
        for (std::size_t i = 3; i + 1 < count; ++i) EXPECT_EQ(h.value("x-FIELD-" + std::to_string(i)), std::to_string(i));
        std::size_t at = 0;
        for (const auto& [name, value] : h) {
            // With X-Field-1 removed, place 0 holds field 0, and each later place holds the field
            // one number higher: place 1 holds X-Field-2.
            EXPECT_EQ(name, "X-Field-" + std::to_string(at == 0 ? 0 : at + 1)) << "first spelling, first order";
            ++at;
        }
        h.set("X-New", "n");
        EXPECT_EQ(h.value("x-new"), "n");
        EXPECT_EQ(h.size(), count);
    }
}

namespace {
// A head of `lines` distinct names, one line in a thousand repeating a name from far before.
std::vector<std::string> longHead(std::size_t lines) {
    std::vector<std::string> head;
    head.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i)
        head.push_back(i % 1000 == 999 ? "x-field-" + std::to_string(i - 500) + ": again\r\n"
                                       : "X-Field-" + std::to_string(i) + ": " + std::to_string(i) + "\r\n");
    return head;
}
} // namespace

// A head of many distinct names, half the megabyte a reply head may take: each line finds its
// field by an index, so the work grows with the head's size (a search of every field before it
// took a minute or more at the megabyte).
TEST(HeaderMapTest, ALongHeadReadsInWorkLinearInItsSize) {
    constexpr std::size_t lines = 20000;
    HeaderMap h;
    for (const auto& line : longHead(lines)) h.addLine(line);
    // 20000 lines hold 20 repeats, which leaves 19980 fields.
    EXPECT_EQ(h.size(), lines - lines / 1000);
    EXPECT_EQ(h.begin()->first, "X-Field-0");
    EXPECT_EQ(h.value("x-FIELD-499"), "499, again") << "merged under the first spelling";
    // The last line, 19999, is a repeat, so 19998 is the newest name of its own.
    EXPECT_EQ(h.value("X-Field-" + std::to_string(lines - 2)), std::to_string(lines - 2));
    // Removing the first field moves every later one up a place. The lookups after it fail if the
    // index still points to the old places.
    h.remove("X-FIELD-0");
    EXPECT_EQ(h.begin()->first, "X-Field-1");
    EXPECT_EQ(h.value("x-field-1"), "1");
    EXPECT_EQ(h.value("X-Field-" + std::to_string(lines - 2)), std::to_string(lines - 2)) << "found after a removal";

    const double growth = lanyu::testing::growthFromNTo4N(lines / 8, [](std::size_t size) {
        // The head is built once, when the returned function is made, so running that function
        // costs only the reading.
        return [head = longHead(size)] {
            HeaderMap read;
            for (const auto& line : head) read.addLine(line);
        };
    });
    EXPECT_LT(growth, lanyu::testing::kLinearGrowth) << "from " << lines / 8 << " lines to " << lines / 2;
}

TEST(URLResponseTest, MimeTypeAndLength) {
    URLResponse r;
    EXPECT_EQ(r.mimeType(), "");
    EXPECT_EQ(r.expectedContentLength(), -1);
    r.headers.set("content-type", "Application/JSON; charset=utf-8");
    r.headers.set("Content-Length", "12");
    EXPECT_EQ(r.mimeType(), "application/json");
    EXPECT_EQ(r.expectedContentLength(), 12);
    // The whole value must be a number: leading digits are not enough, and the length then reads
    // as unknown, the same -1 as with no field.
    r.headers.set("Content-Length", "12abc");
    EXPECT_EQ(r.expectedContentLength(), -1);
}

// The leading dot and the case of an extension make no difference, and an empty or unknown one
// falls back to the general binary type.
TEST(MimeTypeTest, ExtensionsAsTheTypeRegistryGivesThem) {
    struct Case {
        const char* ext;
        const char* type;
    };
    for (Case c : {Case{"zip", "application/zip"}, Case{".ZIP", "application/zip"}, Case{"jpg", "image/jpeg"},
                   Case{"png", "image/png"}, Case{"txt", "text/plain"}, Case{"", "application/octet-stream"},
                   Case{"unknownext", "application/octet-stream"}})
        EXPECT_EQ(mimeTypeForExtension(c.ext), c.type) << c.ext;
}

TEST(InterfaceAddressTest, LoopbackHasItsAddressAndAMissingInterfaceNone) {
    EXPECT_EQ(interfaceAddress("lo"), "127.0.0.1");
    EXPECT_EQ(interfaceAddress("no-such-if0"), "");
    Settings::setInterfaceName("lo");
    EXPECT_EQ(interfaceAddress(), "127.0.0.1");
}

TEST(ReachabilityTest, ChangesAreAnnouncedOnce) {
    auto& r = Reachability::shared();
    std::vector<int> seen;
    auto& nc = foundation::NotificationCenter::defaultCenter();
    nc.addObserver(&seen, kReachabilityChangedNotification,
                   [&](const foundation::Notification& n) { seen.push_back(n.userInfo["status"].get<int>()); });
    EXPECT_TRUE(r.isReachable());
    // Two equal calls in a row give one notice. The statuses seen are therefore 0 for NotReachable
    // and 2 for ReachableViaWWAN, with no second 0 between them.
    r.setStatus(Reachability::Status::NotReachable);
    r.setStatus(Reachability::Status::NotReachable);
    EXPECT_FALSE(r.isReachable());
    r.setStatus(Reachability::Status::ReachableViaWWAN);
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    // Asking for a host gives the one shared object, so a status set there holds for it as well.
    EXPECT_EQ(&Reachability::forHost("example.invalid"), &r);
}
