/*
 * Checks the device-side services: the keychain, the clock, the sandbox folders, unique
 * identifiers and the locale. They are reached through static or free functions, so state outlives
 * a call: the keychain lives in one file, one clock is installed at a time, and the locale keeps
 * what was last set. The keychain and locale tests count on an empty keychain and the default
 * languages, and would fail on leftovers from an earlier test. Two keychain tests write the file
 * directly, to give the reader content that is damaged or of the wrong shape.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/StartInstant.h"
#include "platform/foundation/Uuid.h"

using foundation::Keychain;
using foundation::KeychainItem;
using foundation::KeychainStatus;
using foundation::Sandbox;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Items made here differ only in their data, and data is no part of an item's identity: adding B
// after A is a duplicate.
KeychainItem uuidItem(const std::string& value) {
    return {"", "", "", json{{"description", "UUID"}, {"generic", "UUID"}, {"label", ""}},
            std::vector<std::uint8_t>(value.begin(), value.end())};
}
// Fields left empty do not narrow a query, so this matches items whatever their access group.
KeychainItem byGeneric() { return {"", "", "", json{{"generic", "UUID"}}, {}}; }
} // namespace

TEST(Keychain, AddQueryUpdateRemove) {
    // A null result pointer asks for the status alone.
    EXPECT_EQ(Keychain::query(byGeneric(), nullptr), KeychainStatus::ItemNotFound);
    ASSERT_EQ(Keychain::add(uuidItem("A")), KeychainStatus::Success);
    EXPECT_EQ(Keychain::add(uuidItem("B")), KeychainStatus::DuplicateItem);

    KeychainItem found;
    ASSERT_EQ(Keychain::query(byGeneric(), &found), KeychainStatus::Success);
    EXPECT_EQ(std::string(found.data.begin(), found.data.end()), "A");
    EXPECT_EQ(found.attributes["description"], "UUID");

    // Another access group is another item; a query naming a group sees only its own.
    KeychainItem other = uuidItem("G");
    other.accessGroup = "team.shared";
    ASSERT_EQ(Keychain::add(other), KeychainStatus::Success);
    KeychainItem inGroup = byGeneric();
    inGroup.accessGroup = "team.shared";
    ASSERT_EQ(Keychain::query(inGroup, &found), KeychainStatus::Success);
    EXPECT_EQ(std::string(found.data.begin(), found.data.end()), "G");

    EXPECT_EQ(Keychain::update(inGroup, json{{"label", "x"}}, std::vector<std::uint8_t>{'H'}),
              KeychainStatus::Success);
    ASSERT_EQ(Keychain::query(inGroup, &found), KeychainStatus::Success);
    EXPECT_EQ(found.data, std::vector<std::uint8_t>{'H'});
    EXPECT_EQ(found.attributes["label"], "x");
    EXPECT_EQ(found.attributes["description"], "UUID"); // merged, not replaced

    KeychainItem none = byGeneric();
    none.service = "nothing";
    EXPECT_EQ(Keychain::update(none, json::object(), std::nullopt), KeychainStatus::ItemNotFound);
    EXPECT_EQ(Keychain::remove(none), KeychainStatus::ItemNotFound);

    EXPECT_EQ(Keychain::remove(byGeneric()), KeychainStatus::Success); // both items
    EXPECT_TRUE(Keychain::queryAll(byGeneric()).empty());
}

TEST(Keychain, SurvivesReinstallInAnOwnerOnlyFile) {
    ASSERT_EQ(Keychain::add(uuidItem("KEEP")), KeychainStatus::Success);
    std::ofstream(Sandbox::documents() / "note.txt") << "x";

    Sandbox::simulateReinstall();

    EXPECT_FALSE(fs::exists(Sandbox::root() / "Documents" / "note.txt"));
    KeychainItem found;
    ASSERT_EQ(Keychain::query(byGeneric(), &found), KeychainStatus::Success);
    EXPECT_EQ(std::string(found.data.begin(), found.data.end()), "KEEP");

    struct stat st {};
    ASSERT_EQ(::stat(Keychain::filePath().c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits: 0600, read
    // and write for the owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The slash keeps a sibling from counting as inside: /a/box-keys starts with /a/box but not
    // with /a/box/.
    EXPECT_FALSE(Keychain::filePath().string().starts_with(Sandbox::root().string() + "/"));
}

TEST(Keychain, DamagedFileReadsAsEmptyAndIsRewritten) {
    std::ofstream(Keychain::filePath()) << "not json";
    EXPECT_EQ(Keychain::query(byGeneric(), nullptr), KeychainStatus::ItemNotFound);
    EXPECT_EQ(Keychain::add(uuidItem("A")), KeychainStatus::Success);
    EXPECT_EQ(Keychain::queryAll(byGeneric()).size(), 1u);
}

TEST(Keychain, ItemsOfTheWrongShapeAreLeftOutAndTheRestIsRead) {
    // Data is stored as hex digits: 4b is the byte 0x4B, the letter K expected below.
    const char* good = R"({"service":"s","account":"a","accessGroup":"","attributes":{"generic":"UUID"},"data":"4b"})";
    // In turn: not an object, a number for the service, a list for the account, a list for the
    // attributes, a number for the data, and data that is no hex.
    const std::string bad[] = {
        "1",
        R"({"service":5,"attributes":{"generic":"UUID"},"data":"4b"})",
        R"({"account":["a"],"attributes":{"generic":"UUID"}})",
        R"({"attributes":[1],"data":"4b"})",
        R"({"attributes":{"generic":"UUID"},"data":7})",
        R"({"attributes":{"generic":"UUID"},"data":"zz"})",
    };
    for (const auto& item : bad) {
        SCOPED_TRACE(item);
        // The bad item stands before the good one, so finding K shows that reading went on past
        // it.
        std::ofstream(Keychain::filePath(), std::ios::trunc) << R"({"items":[)" << item << "," << good << "]}";
        std::vector<KeychainItem> found;
        ASSERT_NO_THROW(found = Keychain::queryAll(byGeneric()));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(std::string(found[0].data.begin(), found[0].data.end()), "K");
    }
    // Valid JSON without a list of items: a top-level list, items as an object, and a bare number
    // read as an empty keychain.
    for (const char* doc : {"[1]", R"({"items":{"a":1}})", "7"}) {
        std::ofstream(Keychain::filePath(), std::ios::trunc) << doc;
        EXPECT_EQ(Keychain::query(byGeneric(), nullptr), KeychainStatus::ItemNotFound) << doc;
    }
}

TEST(Clock, CountsFromOutsideKeepTheirSideOfTheClocksSpan) {
    using foundation::WallTime;
    using std::chrono::milliseconds;
    const auto ms = [](WallTime t) {
        return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
    };
    EXPECT_EQ(ms(foundation::wallTimeFromMilliseconds(1398909600123.0)), 1398909600123);
    EXPECT_EQ(ms(foundation::wallTimeFromMilliseconds(-1000.0)), -1000);
    EXPECT_EQ(ms(foundation::wallTimeFromSeconds(1398909600.0)), 1398909600000);
    // Year 2500 and year 1 in milliseconds, and numbers no clock holds.
    EXPECT_EQ(foundation::wallTimeFromMilliseconds(16725225600000.0), WallTime::max());
    EXPECT_EQ(foundation::wallTimeFromMilliseconds(-62135596800000.0), WallTime::min());
    // Converting a double that does not fit the integer type is undefined in C++, so the limits
    // have to be applied before the conversion, not after.
    EXPECT_EQ(foundation::wallTimeFromSeconds(1e300), WallTime::max());
    EXPECT_EQ(foundation::wallTimeFromSeconds(-HUGE_VAL), WallTime::min());
    // NaN compares false with both limits and would slip past a clamp, so it needs its own answer,
    // the epoch.
    EXPECT_EQ(foundation::wallTimeFromMilliseconds(std::nan("")), WallTime());
}

// A program's --now: the instant with its offset, or nothing for a text that is not one or an
// instant the clock cannot run on from.
TEST(Clock, AStartInstantIsReadWithItsOffsetAndTheClockStartsThere) {
    using namespace std::chrono;
    const sys_days newYearsEve = year{2026} / December / 31;
    const sys_days firstDay = year{1678} / January / 1;
    const sys_days lastDay = year{2261} / December / 31;
    // Both texts end in an open quote; the check below adds the input and the closing quote.
    const char* const shape = "wants YYYY-MM-DDTHH:MM[:SS] with Z or an offset (+08:00), not \"";
    const char* const range = "wants an instant in the years 1678 to 2261, not \"";
    // The offset is taken away to reach UTC: 23:50+08:00 is 15:50, and 20:00-05:30 is 25:30
    // counted from the same midnight, that is 01:30 the next day. The range is judged after that
    // step, so 1678-01-01T00:00+00:01 falls to 23:59 on the last day of 1677 and is refused, as is
    // 2261-12-31T23:59-00:01, which lands in 2262.
    const struct {
        const char* text;
        std::optional<foundation::WallTime> at;
        const char* refusal;
    } cases[] = {
        {"2026-12-31T23:50+08:00", newYearsEve + 15h + 50min, ""},
        {"2026-12-31 23:50:30Z", newYearsEve + 23h + 50min + 30s, ""},
        {"2026-12-31T20:00-05:30", newYearsEve + 25h + 30min, ""},
        {"2028-02-29T00:00+00:00", sys_days(year{2028} / February / 29), ""},
        {"2027-02-29T10:00Z", std::nullopt, shape},
        {"2026-12-31T24:00Z", std::nullopt, shape},
        {"2026-12-31T23:50", std::nullopt, shape},
        {"2026-12-31T23:50+8", std::nullopt, shape},
        {"2026-12-31T23:50:3Z", std::nullopt, shape},
        {"2026-12-31T23:50Zx", std::nullopt, shape},
        {"2026-1-31T23:50Z", std::nullopt, shape},
        // Every field is digits: no sign, no space, no plus.
        {"2026-12-31T-1:50Z", std::nullopt, shape},
        {"2026-12-31T23:-5Z", std::nullopt, shape},
        {"2026-12-31T23:50:-1Z", std::nullopt, shape},
        {"2026-12-31T 1:50Z", std::nullopt, shape},
        {"2026-12-31T+1:50Z", std::nullopt, shape},
        {"2026-12-31T23:50+-5:00", std::nullopt, shape},
        {"2026-12-31T23:50+05:-1", std::nullopt, shape},
        {"-999-12-31T23:50Z", std::nullopt, shape},
        // The years the clock holds with room to run, the offset counted.
        {"1678-01-01T00:00Z", firstDay, ""},
        {"2261-12-31T23:59:59Z", lastDay + 23h + 59min + 59s, ""},
        {"1677-12-31T23:59:59Z", std::nullopt, range},
        {"1678-01-01T00:00+00:01", std::nullopt, range},
        {"2261-12-31T23:59-00:01", std::nullopt, range},
        {"3000-01-01T00:00Z", std::nullopt, range},
        {"0000-01-01T00:00Z", std::nullopt, range},
        {"9999-12-31T23:59:59-14:00", std::nullopt, range},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(foundation::parseInstant(c.text), c.at);
        const std::string refusal = foundation::instantRefusal(c.text);
        // An empty refusal goes with each instant that is read, so the two functions have to agree
        // on every text.
        EXPECT_EQ(refusal, *c.refusal ? c.refusal + std::string(c.text) + "\"" : "");
    }
    // The program's own clock starts at the instant and stays there; a real one runs on from it,
    // at either end of the years as well as today.
    foundation::Clock* before = foundation::Clock::installed();
    for (const foundation::WallTime at : {foundation::WallTime(newYearsEve + 15h + 50min), foundation::WallTime(firstDay),
                                          foundation::WallTime(lastDay + 23h + 59min + 59s)}) {
        for (const bool manual : {true, false}) {
            SCOPED_TRACE(std::to_string(at.time_since_epoch().count()) + (manual ? " manual" : " real"));
            foundation::startClockAt(at, manual);
            // startClockAt leaves a heap clock installed; the unique_ptr takes it over and deletes
            // it at the end of the pass. The earlier clock must be installed again before that, or
            // the installed pointer would dangle.
            std::unique_ptr<foundation::Clock> started(foundation::Clock::installed());
            EXPECT_EQ(started->isManual(), manual);
            EXPECT_GE(started->wallNow(), at);
            // A real clock moves between the reads, so the check allows a minute instead of asking
            // for equality.
            EXPECT_LT(started->wallNow(), at + 1min);
            foundation::Clock::install(before);
        }
    }
    // At the last instant the clock holds, a running clock stays there instead of wrapping.
    const foundation::ShiftedClock atTheEnd(foundation::WallTime::max());
    EXPECT_EQ(atTheEnd.wallNow(), foundation::WallTime::max());
}

TEST(Sandbox, FoldersAreCreatedUnderTheRoot) {
    for (const auto& dir : {Sandbox::documents(), Sandbox::caches(), Sandbox::preferences(),
                            Sandbox::tmp()}) {
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
        EXPECT_TRUE(dir.string().starts_with(Sandbox::root().string())) << dir;
    }
    EXPECT_EQ(Sandbox::caches(), Sandbox::root() / "Library" / "Caches");
    EXPECT_EQ(Sandbox::preferences(), Sandbox::root() / "Library" / "Preferences");
}

TEST(Uuid, IsCanonicalUpperCaseVersion4AndUnique) {
    // The third group starts with the version, 4, and the fourth with 8, 9, A or B, whose top two
    // bits are the variant 10.
    static const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string u = foundation::uuidString();
        ASSERT_TRUE(std::regex_match(u, form)) << u;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Locale, DefaultsAndSettings) {
    using foundation::Locale;
    EXPECT_EQ(Locale::preferredLanguages(), std::vector<std::string>{"zh-Hans"});
    // The default zh-Hans gives zh_CN, not zh_Hans, while en-GB below only changes its hyphen to
    // an underscore; the first language in the list decides.
    EXPECT_EQ(Locale::currentIdentifier(), "zh_CN");
    Locale::setPreferredLanguages({"en-GB", "ja"});
    EXPECT_EQ(Locale::currentIdentifier(), "en_GB");
    Locale::setTimeZoneId("Asia/Tokyo");
    EXPECT_EQ(Locale::timeZoneId(), "Asia/Tokyo");
    Locale::setTimeZoneId("");
    // An empty id drops the setting, and a zone is still named.
    EXPECT_FALSE(Locale::timeZoneId().empty());
}
