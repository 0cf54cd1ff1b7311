/*
 * Checks how values reach disk and come back, through three layers: AtomicFile reads and replaces
 * files, PropertyList and KeyedArchiver turn a Value into the archive text and back, and
 * UserDefaults keeps settings in one such file in the preferences folder. Sandbox::simulateRestart
 * makes the settings be read from disk again, so a value checked after it has been through the
 * file. Writes of settings are put off to the run loop unless synchronize is called, and damaged
 * files are moved aside under a .damaged name with a message on standard error.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

using foundation::AtomicFile;
using foundation::KeyedArchiver;
using foundation::PropertyList;
using foundation::Sandbox;
using foundation::UserDefaults;
using foundation::Value;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    return out;
}
} // namespace

TEST(UserDefaults, ValuesSurviveRestartAndReadLoosely) {
    auto& d = UserDefaults::standard();
    d.setString("zh-Hant", "userLanguage");
    d.setInteger(42, "count");
    d.setDouble(2.5, "ratio");
    d.setBool(true, "flag");
    d.setObject(json{{"a", json::array({1, "x"})}}, "dict");
    d.setObject(json::array({"p", "q"}), "list");
    d.setString("gone", "removed");
    d.removeObject("removed");
    ASSERT_TRUE(d.synchronize());

    Sandbox::simulateRestart();

    EXPECT_EQ(d.stringForKey("userLanguage"), "zh-Hant");
    EXPECT_EQ(d.integerForKey("count"), 42);
    EXPECT_EQ(d.stringForKey("count"), "42");
    EXPECT_DOUBLE_EQ(d.doubleForKey("ratio"), 2.5);
    EXPECT_TRUE(d.boolForKey("flag"));
    EXPECT_EQ(d.dictionaryForKey("dict"), (json{{"a", json::array({1, "x"})}}));
    EXPECT_EQ(d.arrayForKey("list"), json::array({"p", "q"}));
    // A number can be read as text, but a dictionary asked for as a list gives null, and as a
    // string gives the empty string.
    EXPECT_TRUE(d.arrayForKey("dict").is_null());
    EXPECT_TRUE(d.objectForKey("removed").is_null());
    EXPECT_EQ(d.stringForKey("dict"), "");
}

TEST(UserDefaults, OneTurnsSetsMakeOneWriteOffTheMainThreadAndSynchronizeWritesAtOnce) {
    auto& d = UserDefaults::standard();
    const fs::path file = Sandbox::preferences() / "com.lanyu.client.plist";
    d.setString("北京", "from");
    d.setString("上海", "to");
    EXPECT_FALSE(fs::exists(file)) << "written during the turn that set it";
    // The file appears whole (written by renaming), so its first form shows how many writes.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return fs::exists(file); }));
    const auto first = PropertyList::read(file);
    ASSERT_TRUE(first);
    // Had each set made its own write, the first file seen could hold from without to.
    EXPECT_EQ(first->toJson(), (json{{"from", "北京"}, {"to", "上海"}}));

    d.setInteger(7, "count");
    ASSERT_TRUE(d.synchronize());
    EXPECT_EQ(PropertyList::read(file)->toJson().value("count", 0), 7);
}

TEST(UserDefaults, ReinstallForgetsEverything) {
    UserDefaults::standard().setString("v", "k");
    Sandbox::simulateReinstall();
    EXPECT_TRUE(UserDefaults::standard().objectForKey("k").is_null());
}

// A settings file that cannot be read is told and kept aside, not overwritten by the next change.
TEST(UserDefaults, UnreadableFileIsKeptAsideAndTold) {
    const fs::path file = Sandbox::preferences() / "com.lanyu.client.plist";
    // In turn: text cut off halfway, an empty file, and a well-formed archive whose root is a list
    // where settings need a dictionary.
    for (const std::string damage : {"{\"lanyuArchive\":1,\"ro", "", "{\"lanyuArchive\":1,\"root\":[1]}"}) {
        SCOPED_TRACE(damage);
        // The += adds to the name of a temporary copy, so file itself keeps its path. What was
        // kept aside in the previous round goes first, so that the check below cannot find an old
        // one.
        fs::remove(fs::path(file) += ".damaged");
        std::ofstream(file) << damage;
        Sandbox::simulateRestart();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(UserDefaults::standard().objectForKey("userLanguage").is_null()) << "a first start";
        EXPECT_NE(testing::internal::GetCapturedStderr().find("kept as com.lanyu.client.plist.damaged"),
                  std::string::npos);
        UserDefaults::standard().setString("en", "userLanguage");
        EXPECT_EQ(AtomicFile::read(fs::path(file) += ".damaged"), damage);
        // No synchronize here: the pending change has to reach the file by the restart.
        Sandbox::simulateRestart();
        EXPECT_EQ(UserDefaults::standard().stringForKey("userLanguage"), "en");
        fs::remove(file);
    }
}

// A change that cannot be written is reported and told once; it reads back until the next start.
TEST(UserDefaults, FailedWriteIsReportedAndToldOnce) {
    const fs::path folder = Sandbox::preferences();
    // With a plain file in the folder's place nothing can be created beneath it, whichever user
    // runs the test; taking away permissions would not stop root.
    fs::remove_all(folder);
    std::ofstream(folder) << "a file where the folder should be";
    auto& d = UserDefaults::standard();
    testing::internal::CaptureStderr();
    d.setString("JPY", "currency");
    EXPECT_FALSE(d.synchronize());
    d.setString("nick", "nickname");
    EXPECT_FALSE(d.synchronize());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.stringForKey("currency"), "JPY");
    const auto first = told.find("could not keep");
    ASSERT_NE(first, std::string::npos) << told;
    // Searching again from just after the first hit finds a second message if there is one; two
    // failed writes may give only one.
    EXPECT_EQ(told.find("could not keep", first + 1), std::string::npos) << told;
    Sandbox::simulateRestart();
    EXPECT_TRUE(d.objectForKey("currency").is_null());
}

TEST(UserDefaults, AppleLanguagesFollowsTheDeviceUnlessSet) {
    auto& d = UserDefaults::standard();
    // Nothing is stored under this key yet: the answer is taken from Locale at each read, so it
    // changes with the device's languages until a value is set.
    EXPECT_EQ(d.arrayForKey("AppleLanguages"), json::array({"zh-Hans"}));
    foundation::Locale::setPreferredLanguages({"ja", "en"});
    EXPECT_EQ(d.arrayForKey("AppleLanguages"), json::array({"ja", "en"}));
    d.setObject(json::array({"en-GB"}), "AppleLanguages");
    EXPECT_EQ(d.arrayForKey("AppleLanguages"), json::array({"en-GB"}));
}

TEST(UserDefaults, ConcurrentWritersLoseNothing) {
    auto& d = UserDefaults::standard();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&d, t] {
            // t is captured by value, since the outer loop changes it while the threads run. The
            // 40 keys are all different, so a writer that saved a stale copy of the settings over
            // another's would lose a key.
            for (int i = 0; i < 10; ++i) d.setInteger(i, "k" + std::to_string(t) + "_" + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    Sandbox::simulateRestart();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(d.integerForKey("k" + std::to_string(t) + "_" + std::to_string(i)), i);
    EXPECT_EQ(filesIn(Sandbox::preferences()).size(), 1u); // no temporary files left behind
}

TEST(PropertyList, EveryTypeRoundTripsThroughAFile) {
    // The integer needs more than 32 bits, and several of the others are what plain JSON would
    // lose: it has no NaN, bytes or dates, and 3.0 could come back as an integer.
    Value::Dictionary dict{
        {"text", "中文 \"quoted\""},
        {"int", 1234567890123LL},
        {"real", 3.0},
        {"nan", std::nan("")},
        {"bool", false},
        {"bytes", Value::Bytes{0, 1, 0xFE, 0xFF}},
        {"date", Value::Date(std::chrono::milliseconds(1700000000123))},
        {"null", nullptr},
        {"list", Value::Array{1, "two", Value::Array{}}},
        // A dictionary that looks like the file's own tags must stay a dictionary.
        {"tricky", Value::Dictionary{{"$bytes", "00"}}},
        {"tricky2", Value::Dictionary{{"$dict", Value::Dictionary{}}}},
    };
    fs::path file = Sandbox::documents() / "all.plist";
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(Value(dict), file));
    Sandbox::simulateRestart();
    auto back = KeyedArchiver::unarchiveObjectWithFile(file);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->dictionary());
    EXPECT_TRUE(std::isnan(*(*back)["nan"].real()));
    auto withoutNan = *back->dictionary();
    // NaN is unequal even to itself, so it is checked apart and taken out of both sides before
    // they are compared.
    withoutNan.erase("nan");
    dict.erase("nan");
    EXPECT_TRUE(withoutNan == dict);
    ASSERT_TRUE((*back)["real"].real()); // 3.0 stays a real, not an integer
    EXPECT_EQ((*back)["tricky"].type(), Value::Type::Dictionary);
}

TEST(KeyedArchiver, DataFormIsTheFileForm) {
    Value v(Value::Dictionary{{"k", Value::Bytes{1, 2}}, {"n", 5}});
    fs::path file = Sandbox::documents() / "a.archive";
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(v, file));
    std::string data = KeyedArchiver::archivedData(v);
    EXPECT_EQ(AtomicFile::read(file), data);
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithData(data), v);
    EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithData("\x89PNG not an archive"));
}

TEST(PropertyList, JsonConversionIsLosslessForJsonValues) {
    json j = {{"a", json::array({1, 2.5, "x", true, nullptr})}, {"b", json::object()}};
    EXPECT_EQ(Value::fromJson(j).toJson(), j);
}

TEST(PropertyList, MissingOrDamagedFilesReadAsNothing) {
    fs::path dir = Sandbox::documents();
    EXPECT_FALSE(PropertyList::read(dir / "absent.plist"));
    // Well-formed JSON with the archive's wrapper, but zz are no hex digits, so the tagged bytes
    // cannot be read and the whole file counts as damaged.
    std::ofstream(dir / "damaged.plist") << "{\"lanyuArchive\":1,\"root\":{\"$bytes\":\"zz\"}}";
    EXPECT_FALSE(PropertyList::read(dir / "damaged.plist"));
    std::ofstream(dir / "half.plist") << "{\"lanyuArchive\":1,\"ro";
    EXPECT_FALSE(PropertyList::read(dir / "half.plist"));
    std::ofstream(dir / "empty.plist");
    EXPECT_FALSE(PropertyList::read(dir / "empty.plist"));
}

// A stored file nested far deeper than anything written (about 28,000 levels in 56 KB) reads as
// damaged instead of exhausting the stack; it is kept aside and told, and the settings start over.
TEST(PropertyList, DeeplyNestedFileIsDamagedKeptAsideAndTold) {
    const int levels = 28000;
    // 28000 opening and 28000 closing brackets make 56000 bytes of balanced text: only the depth
    // is wrong, so a parser that calls itself for each level would go that deep into the stack.
    const std::string deep = "{\"lanyuArchive\":1,\"root\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
    EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithData(deep));
    const fs::path plist = Sandbox::documents() / "deep.plist";
    std::ofstream(plist) << deep;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PropertyList::read(plist));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kept as deep.plist.damaged"), std::string::npos);
    // The file is moved, not copied: its old name is free again, and the write further down uses
    // it.
    EXPECT_FALSE(fs::exists(plist));
    EXPECT_EQ(AtomicFile::read(fs::path(plist) += ".damaged"), deep);

    const fs::path settings = Sandbox::preferences() / "com.lanyu.client.plist";
    std::ofstream(settings) << deep;
    Sandbox::simulateRestart();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(UserDefaults::standard().objectForKey("userLanguage").is_null());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kept as com.lanyu.client.plist.damaged"),
              std::string::npos);
    // What we write ourselves stays well inside the bound.
    Value nested = Value(1);
    for (int i = 0; i < 100; ++i) nested = Value(Value::Array{nested});
    ASSERT_TRUE(PropertyList::write(plist, nested));
    EXPECT_EQ(PropertyList::read(plist), nested);
}

// The leading items of a stored list, read no further than they reach.
TEST(PropertyList, LeadingItemsOfAStoredArray) {
    const fs::path file = Sandbox::documents() / "list.plist";
    // The string holds a comma, closing and opening brackets, a backslash and a quote, so a scan
    // for the item's end must skip over strings and their escapes. The $k key looks like one of
    // the archive's own tags.
    const Value tricky = Value(Value::Dictionary{{"t", Value("a,]}\\\"[{")}, {"$k", Value(1)}});
    ASSERT_TRUE(PropertyList::write(file, Value(Value::Array{tricky, Value(2), Value(Value::Array{Value(3)}), Value(4)})));
    // Up to the second item's end, before the comma that closes it.
    const std::size_t second = AtomicFile::read(file)->find("\n  2,") + 4;
    struct Case {
        const char* name;
        std::size_t items, bytes;
        std::optional<Value::Array> expected;
    } cases[] = {
        {"first two", 2, 1 << 20, Value::Array{tricky, Value(2)}},
        {"more than there are", 9, 1 << 20, Value::Array{tricky, Value(2), Value(Value::Array{Value(3)}), Value(4)}},
        {"the byte bound ends within the second item", 9, second, Value::Array{tricky}},
        {"the byte bound just past it", 9, second + 1, Value::Array{tricky, Value(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropertyList::readLeadingItems(file, c.items, c.bytes), c.expected);
    }
    std::ofstream(Sandbox::documents() / "bare.json") << " [ \"x\" , {\"a\": [1]} ] ";
    EXPECT_EQ(PropertyList::readLeadingItems(Sandbox::documents() / "bare.json", 1, 1 << 20), Value::Array{Value("x")});
    std::ofstream(Sandbox::documents() / "empty.json") << "[]";
    // An empty list is a result, unlike the nothing given for a root that is no list.
    EXPECT_EQ(PropertyList::readLeadingItems(Sandbox::documents() / "empty.json", 3, 1 << 20), Value::Array{});
    ASSERT_TRUE(PropertyList::write(Sandbox::documents() / "dict.plist", Value(Value::Dictionary{{"root", Value(1)}})));
    EXPECT_FALSE(PropertyList::readLeadingItems(Sandbox::documents() / "dict.plist", 3, 1 << 20));
    EXPECT_FALSE(PropertyList::readLeadingItems(Sandbox::documents() / "absent", 3, 1 << 20));
}

TEST(AtomicFile, MissingFolderFailsAndLeavesNothing) {
    fs::path dir = Sandbox::documents();
    EXPECT_FALSE(AtomicFile::write(dir / "no-such-folder" / "f.txt", "data"));
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
    EXPECT_FALSE(PropertyList::write(dir / "no-such-folder" / "f.plist", Value(1)));
    EXPECT_TRUE(filesIn(dir).empty());
}

// A bounded read holds what the file holds up to the bound: a small file under a large bound
// costs its own size, a larger one gives its first bytes, a file that says it holds nothing
// (as the kernel's own do) is still read, and what is no regular file is nothing.
TEST(AtomicFile, ABoundedReadTakesWhatTheFileHoldsUpToTheBound) {
    const fs::path dir = Sandbox::documents();
    constexpr std::size_t kBound = 4 * 1024 * 1024;
    const std::string big(200 * 1024, 'b');
    const struct {
        const char* name;
        std::string content;
        std::size_t bound;
        std::string expected;
    } cases[] = {
        {"empty", "", kBound, ""},
        {"small", "[1,2]", kBound, "[1,2]"},
        {"exactly the bound", "abcd", 4, "abcd"},
        {"beyond the bound", "abcdef", 4, "abcd"},
        {"a bound of none", "abc", 0, ""},
        {"beyond one step", big + "tail", kBound, big + "tail"},
        {"beyond the bound by far", big, 100 * 1024 + 1, big.substr(0, 100 * 1024 + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AtomicFile::write(dir / "f.txt", c.content));
        const auto text = AtomicFile::readPrefix(dir / "f.txt", c.bound);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.expected);
        // Up to 64 KiB of room is allowed whatever the size, and beyond that twice the content,
        // which leaves space for a buffer that grows by doubling: 400 KiB for the 200 KiB file,
        // far below the 4 MiB bound. Reserving the whole bound at once would fail here.
        EXPECT_LE(text->capacity(), std::max<std::size_t>(2 * c.content.size(), 64 * 1024)) << "room for the bound";
    }
    // The kernel reports size 0 for this file and makes its text as it is read, so the size cannot
    // decide how much to read. The newline at the end shows that the text was not cut inside a
    // line.
    const auto maps = AtomicFile::readPrefix("/proc/self/maps", kBound);
    ASSERT_TRUE(maps);
    EXPECT_GT(maps->size(), 0u);
    EXPECT_EQ(maps->back(), '\n');
    EXPECT_EQ(AtomicFile::readPrefix("/proc/self/maps", 10)->size(), 10u);

    // A plain open of a pipe for reading waits until a writer opens it, and none will here, so
    // readPrefix has to answer without waiting.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(AtomicFile::readPrefix(dir / "pipe", kBound));
    EXPECT_FALSE(AtomicFile::readPrefix(dir, kBound));
    EXPECT_FALSE(AtomicFile::readPrefix(dir / "absent", kBound));
}

TEST(AtomicFile, FailedRenameLeavesNoTemporaryFile) {
    fs::path dir = Sandbox::documents();
    // A target that is a non-empty folder cannot be replaced by a file.
    fs::create_directories(dir / "blocked" / "inner");
    // The new text is written to a temporary file and then renamed over the target; the rename
    // fails here, and the temporary file must go.
    EXPECT_FALSE(AtomicFile::write(dir / "blocked", "new"));
    ASSERT_TRUE(AtomicFile::write(dir / "f.txt", "old"));
    ASSERT_TRUE(AtomicFile::write(dir / "f.txt", "new"));
    EXPECT_EQ(AtomicFile::read(dir / "f.txt"), "new");
    EXPECT_EQ(filesIn(dir).size(), 2u); // f.txt and blocked only
}
