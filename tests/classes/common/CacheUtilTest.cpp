/*
 * Exercises CacheUtil's three stores: the key-value map kept in one archive file, with the
 * password held apart in the keychain; the typed files under the documents folder; and the list of
 * files that may be cleared. Most checks write through CacheUtil and then look at the disk
 * directly, or simulate a restart so that the next read cannot be answered from memory. Others
 * change files behind its back to tell memory from disk. The helpers read the current sandbox, and
 * the tests expect to begin with an empty one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "classes/common/CacheUtil.h"
#include "classes/common/InternationalUtil.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/FullDisk.h"

namespace {

namespace fs = std::filesystem;
using foundation::Value;

// Asked anew on each call, so the path follows a change of sandbox root.
fs::path docs() { return foundation::Sandbox::documents(); }

// A missing file and an empty one both give "", so a check that must tell them apart uses
// fs::exists.
std::string fileBytes(const fs::path& p) { return foundation::AtomicFile::read(p).value_or(""); }

// Reads the list file itself rather than asking CacheUtil, so it shows what reached the disk; a
// missing file or one that holds no array gives an empty list.
Value::Array registry() {
    auto v = foundation::KeyedArchiver::unarchiveObjectWithFile(docs() / "clearCache.txt");
    return v && v->array() ? *v->array() : Value::Array{};
}

CacheObject texts(std::initializer_list<const char*> items) {
    Value::Array a;
    for (const char* s : items) a.emplace_back(s);
    return CacheObject(Value(std::move(a)));
}

TEST(CacheUtilTest, KeyValueMapPersistsAndRejectsEmptyKeys) {
    EXPECT_TRUE(CacheUtil::setValueByKey("userName", std::string("ciphered-name")));
    // A null value is stored as empty text: the key then reads back as "", while a key never set
    // reads as nullopt.
    EXPECT_TRUE(CacheUtil::setValueByKey("other", std::nullopt));
    EXPECT_FALSE(CacheUtil::setValueByKey("", std::string("x")));
    EXPECT_EQ(CacheUtil::getValueByKey(""), std::nullopt);
    EXPECT_EQ(CacheUtil::getValueByKey("missing"), std::nullopt);

    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(CacheUtil::getValueByKey("userName"), "ciphered-name");
    EXPECT_EQ(CacheUtil::getValueByKey("other"), "");
}

// A value the map file refuses is not read back in the same run either: the run sees what the
// next start will see.
TEST(CacheUtilTest, ARefusedValueLeavesTheMapAsTheDiskHasIt) {
    ASSERT_TRUE(CacheUtil::setValueByKey("userName", std::string("old")));
    std::error_code ec;
    // A folder in the map file's place: its rename fails, also for root.
    fs::remove(docs() / "appDataCache.properties", ec);
    // The old file has to be removed first, since a folder cannot be created over a file.
    fs::create_directories(docs() / "appDataCache.properties" / "held", ec);
    EXPECT_FALSE(CacheUtil::setValueByKey("userName", std::string("new")));
    EXPECT_FALSE(CacheUtil::setValueByKey("fresh", std::string("x")));
    // The file that held "old" is gone by now, so this answer comes from the map in memory, which
    // the refused write must have left unchanged.
    EXPECT_EQ(CacheUtil::getValueByKey("userName"), "old");
    EXPECT_EQ(CacheUtil::getValueByKey("fresh"), std::nullopt);
    fs::remove_all(docs() / "appDataCache.properties", ec);
}

TEST(CacheUtilTest, RememberedPasswordLivesInTheKeychainNotTheMapFile) {
    CacheUtil::setValueByKey("userName", std::string("name"));
    CacheUtil::setValueByKey("userPwd", std::string("ciphered-secret"));
    // The raw bytes are searched, not the decoded map, so the secret would be found under whatever
    // key it was written.
    EXPECT_EQ(fileBytes(docs() / "appDataCache.properties").find("ciphered-secret"),
              std::string::npos);
    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(CacheUtil::getValueByKey("userPwd"), "ciphered-secret");
    // Forgetting the password is done by storing empty text, which reads back as "" and not as a
    // missing key.
    CacheUtil::setValueByKey("userPwd", std::string(""));
    EXPECT_EQ(CacheUtil::getValueByKey("userPwd"), "");
}

TEST(CacheUtilTest, PasswordLeftInAnOldMapFileMovesToTheKeychain) {
    // Written with the archiver before the first CacheUtil call of this test, so the map is loaded
    // from a file that still has the password in it.
    foundation::KeyedArchiver::archiveRootObject(
        Value(Value::Dictionary{{"userName", Value("n")}, {"userPwd", Value("old-secret")}}),
        docs() / "appDataCache.properties");
    EXPECT_EQ(CacheUtil::getValueByKey("userPwd"), "old-secret");
    EXPECT_EQ(CacheUtil::getValueByKey("userName"), "n");
    // Only reads have happened since the file was written, so reading alone must rewrite it
    // without the password.
    EXPECT_EQ(fileBytes(docs() / "appDataCache.properties").find("old-secret"), std::string::npos);
}

TEST(CacheUtilTest, LanguagePrefixedFilesAreInvisibleUnderAnotherLanguage) {
    InternationalUtil::setUserlanguage("en");
    CacheUtil::saveData(CacheObject(Value(Value::Dictionary{{"k", Value("v")}})), "Prefs",
                        CacheUtil::kDictionary, true);
    // The prefix is the language code as set, here "en", not the "en_US" form that requests send.
    EXPECT_TRUE(fs::exists(docs() / "en_Prefs"));
    EXPECT_TRUE(CacheUtil::selectData("Prefs", CacheUtil::kDictionary, true));
    // The same name now leads to "zh-Hans_Prefs", which was never written; the English file stays
    // where it is.
    InternationalUtil::setUserlanguage("zh-Hans");
    EXPECT_FALSE(CacheUtil::selectData("Prefs", CacheUtil::kDictionary, true));
    EXPECT_EQ(CacheUtil::addSysLanguage("x.txt"), "zh-Hans_x.txt");
}

TEST(CacheUtilTest, RoundTripOfEveryTypeWithSubFolder) {
    // The 0 would cut a C string short and the 255 is not valid UTF-8, so raw data must pass
    // through without any text handling.
    const Value bytes(Value::Bytes{0, 1, 2, 255});
    const Value dict(Value::Dictionary{{"a", Value(1)}, {"b", Value("two")}});
    const Value array(Value::Array{Value("x"), Value(2)});
    CacheUtil::saveData(CacheObject(bytes), "raw", CacheUtil::kData, false, "sub/dir", false);
    CacheUtil::saveData(CacheObject(Value("中文")), "t.txt", CacheUtil::kText, false, "sub/dir", false);
    CacheUtil::saveData(CacheObject(dict), "d", CacheUtil::kDictionary, false, "sub/dir", false);
    CacheUtil::saveData(CacheObject(array), "a", CacheUtil::kArray, false, "sub/dir", false);
    EXPECT_EQ(*CacheUtil::selectData("raw", CacheUtil::kData, false, "sub/dir")->value(), bytes);
    EXPECT_EQ(*CacheUtil::selectData("t.txt", CacheUtil::kText, false, "sub/dir")->value(),
              Value("中文"));
    EXPECT_EQ(*CacheUtil::selectData("d", CacheUtil::kDictionary, false, "sub/dir")->value(), dict);
    EXPECT_EQ(*CacheUtil::selectData("a", CacheUtil::kArray, false, "sub/dir")->value(), array);
    EXPECT_FALSE(CacheUtil::selectData("d", CacheUtil::kDictionary, false));
    // Each save above passed false as its last argument, which keeps the file off the clearable
    // list, so the list file is never created.
    EXPECT_FALSE(fs::exists(docs() / "clearCache.txt"));
}

TEST(CacheUtilTest, ImagesArePngOnlyForPngNames) {
    std::vector<std::uint8_t> rgba(4 * 4 * 4);
    // Gives the 64 bytes varied values; the cast wraps them, so that i = 37 gives 259 - 256 = 3.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    const foundation::Image img(4, 4, rgba);
    const auto png = img.encodePNG();
    // The stored bytes are compared exactly, so this quality must equal the one CacheUtil encodes
    // with.
    const auto jpeg = img.encodeJPEG(0.0);
    // The ending counts as PNG in all lower or all upper case only; the mixed "c.Png" is stored as
    // JPEG.
    const struct {
        const char* name;
        bool isPng;
    } cases[] = {{"a.png", true}, {"b.PNG", true}, {"c.Png", false}, {"d.jpg", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CacheUtil::saveData(CacheObject(img), c.name, CacheUtil::kImage, false, {}, false);
        const std::string stored = fileBytes(docs() / c.name);
        const auto& expected = c.isPng ? png : jpeg;
        EXPECT_EQ(stored, std::string(expected.begin(), expected.end()));
        auto back = CacheUtil::selectData(c.name, CacheUtil::kImage, false);
        ASSERT_TRUE(back && back->image());
        // JPEG does not give back the exact pixels, so the check is that the file decodes to the
        // right width.
        EXPECT_EQ(back->image()->width(), 4);
    }
}

TEST(CacheUtilTest, AddMergesByType) {
    // The first add finds no file and creates it. The second appends only what is not there yet,
    // in order: a, b and then b, c give a, b, c.
    CacheUtil::addData(texts({"a", "b"}), "arr", CacheUtil::kArray, false, {}, false);
    CacheUtil::addData(texts({"b", "c"}), "arr", CacheUtil::kArray, false, {}, false);
    EXPECT_EQ(*CacheUtil::selectData("arr", CacheUtil::kArray, false)->value(),
              Value(Value::Array{Value("a"), Value("b"), Value("c")}));

    CacheUtil::addData(CacheObject(Value(Value::Dictionary{{"k", Value("old")}, {"keep", Value(1)}})),
                       "dict", CacheUtil::kDictionary, false, {}, false);
    // On a shared key the new value wins; keys the new dictionary lacks, such as "keep", stay.
    CacheUtil::addData(CacheObject(Value(Value::Dictionary{{"k", Value("new")}})), "dict",
                       CacheUtil::kDictionary, false, {}, false);
    EXPECT_EQ(*CacheUtil::selectData("dict", CacheUtil::kDictionary, false)->value(),
              Value(Value::Dictionary{{"k", Value("new")}, {"keep", Value(1)}}));

    // Text is appended as it is, with no separator or line break between the parts.
    CacheUtil::addData(CacheObject(Value("岚羽")), "log.txt", CacheUtil::kText, false, {}, false);
    CacheUtil::addData(CacheObject(Value("航空")), "log.txt", CacheUtil::kText, false, {}, false);
    EXPECT_EQ(fileBytes(docs() / "log.txt"), "岚羽航空");
}

TEST(CacheUtilTest, AWriteTheDiskRefusesIsSaidForEveryType) {
    const CacheObject dict(Value(Value::Dictionary{{"k", Value("v")}}));
    const struct {
        const char* name;
        CacheObject data;
        int type;
    } cases[] = {{"text", CacheObject(Value("岚羽")), CacheUtil::kText},
                 {"dict", dict, CacheUtil::kDictionary},
                 {"list", texts({"a"}), CacheUtil::kArray}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lanyu::testing::FullDisk full;
        ASSERT_TRUE(full.held());
        EXPECT_FALSE(CacheUtil::saveData(c.data, c.name, c.type, false, {}, false));
        EXPECT_FALSE(CacheUtil::addData(c.data, c.name, c.type, false, {}, false));
        full.end();
        // Read only after the disk has room again: neither refused write may leave a file that
        // reads back as data.
        EXPECT_FALSE(CacheUtil::selectData(c.name, c.type, false));
    }
    // A value that is not of the kind asked for has nothing to store: not a failure.
    EXPECT_TRUE(CacheUtil::saveData(CacheObject(Value(1)), "n", CacheUtil::kText, false, {}, false));
}

TEST(CacheUtilTest, AddingToAnEmptyFileStoresTheNewData) {
    // An empty file is no valid archive; the add has to treat it as holding nothing instead of
    // failing.
    foundation::AtomicFile::write(docs() / "arr", "");
    CacheUtil::addData(texts({"a"}), "arr", CacheUtil::kArray, false, {}, false);
    EXPECT_EQ(*CacheUtil::selectData("arr", CacheUtil::kArray, false)->value(),
              Value(Value::Array{Value("a")}));
    // A deleted text file is such an empty file.
    CacheUtil::saveData(CacheObject(Value("old")), "t", CacheUtil::kText, false);
    CacheUtil::deleteData("t", CacheUtil::kText, false);
    // An emptied text file reads as absent, not as empty text.
    EXPECT_FALSE(CacheUtil::selectData("t", CacheUtil::kText, false));
    CacheUtil::addData(CacheObject(Value("new")), "t", CacheUtil::kText, false);
    EXPECT_EQ(*CacheUtil::selectData("t", CacheUtil::kText, false)->value(), Value("new"));
}

TEST(CacheUtilTest, RegistryListsEachPathOnceAndClearRemovesOnlyRegisteredFiles) {
    InternationalUtil::setUserlanguage("ja");
    CacheUtil::saveData(CacheObject(Value("1")), "one", CacheUtil::kText, false);
    // The repeated save must not list "one" twice.
    CacheUtil::saveData(CacheObject(Value("1")), "one", CacheUtil::kText, false);
    CacheUtil::saveData(CacheObject(Value("2")), "two", CacheUtil::kText, true, "f", true);
    CacheUtil::addData(texts({"x"}), "three", CacheUtil::kArray, true, {}, true);
    CacheUtil::saveData(CacheObject(Value("k")), "kept", CacheUtil::kText, false, {}, false);
    // The list names itself right after the first file, so that clearing removes it as well;
    // entries carry subfolder and language prefix, and "kept" is missing because it was saved with
    // false.
    EXPECT_EQ(registry(), (Value::Array{Value("one"), Value("clearCache.txt"), Value("f/ja_two"),
                                        Value("ja_three")}));

    // This name is a keyword that clears every listed file, not a file called that.
    EXPECT_TRUE(CacheUtil::clearCache("ClearAllCanClear"));
    for (const char* gone : {"one", "f/ja_two", "ja_three", "clearCache.txt"})
        EXPECT_FALSE(fs::exists(docs() / gone)) << gone;
    EXPECT_TRUE(fs::exists(docs() / "kept"));
    // A named file goes too, registered or not.
    CacheUtil::clearCache("kept");
    EXPECT_FALSE(fs::exists(docs() / "kept"));
}

// The list is read once and written only for a name it lacks: a save of a listed file leaves
// the list file as it is, and a list write the disk refuses leaves the name unlisted, so that
// the next save lists it.
TEST(CacheUtilTest, TheClearableListIsWrittenOnlyForANewName) {
    const fs::path list = docs() / "clearCache.txt";
    ASSERT_TRUE(CacheUtil::saveData(CacheObject(Value("1")), "one", CacheUtil::kText, false));
    ASSERT_EQ(registry(), (Value::Array{Value("one"), Value("clearCache.txt")}));
    // This text is no archive, so a rewrite of the list by the next save would show at once.
    foundation::AtomicFile::write(list, "changed behind the cache's back");
    ASSERT_TRUE(CacheUtil::saveData(CacheObject(Value("2")), "one", CacheUtil::kText, false));
    EXPECT_EQ(fileBytes(list), "changed behind the cache's back");

    fs::remove(list);
    // A folder in the list's place makes its write fail while the folder around it stays writable.
    fs::create_directories(list / "held");
    // The save still reports success, since the data itself was stored; a failed list write is not
    // passed on to the caller.
    EXPECT_TRUE(CacheUtil::saveData(CacheObject(Value("2")), "two", CacheUtil::kText, false));
    fs::remove_all(list);
    ASSERT_TRUE(CacheUtil::saveData(CacheObject(Value("2")), "two", CacheUtil::kText, false));
    // The list file had been deleted, so "one" and the list's own name come from memory: adding
    // "two" writes the whole list again.
    EXPECT_EQ(registry(), (Value::Array{Value("one"), Value("clearCache.txt"), Value("two")}));
    EXPECT_TRUE(CacheUtil::clearCache("ClearAllCanClear"));
    for (const char* gone : {"one", "two", "clearCache.txt"}) EXPECT_FALSE(fs::exists(docs() / gone)) << gone;
}

TEST(CacheUtilTest, RememberedReadsComeFromMemoryAndTheFileStaysTheTruth) {
    // Reads through the remembering call, and gives "(none)" when the file, its value or its text
    // is missing.
    auto remembered = [] {
        auto read = CacheUtil::selectRemembered("choice", CacheUtil::kText, false);
        return read && read->value() && read->value()->text() ? *read->value()->text() : "(none)";
    };
    EXPECT_EQ(remembered(), "(none)");
    CacheUtil::saveData(CacheObject(Value(std::string("21"))), "choice", CacheUtil::kText, false);
    // The read before the save found nothing; that result must not outlive the save.
    EXPECT_EQ(remembered(), "21");
    // Changed behind the store's back: memory answers until the next start.
    foundation::AtomicFile::write(docs() / "choice", "141");
    EXPECT_EQ(remembered(), "21");
    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(remembered(), "141");
    CacheUtil::addData(CacheObject(Value(std::string("0"))), "choice", CacheUtil::kText, false);
    // The add joins "0" to the "141" on disk, and the remembered value has to follow the merged
    // text, not just the added part.
    EXPECT_EQ(remembered(), "1410");
    CacheUtil::clearCache("choice");
    EXPECT_EQ(remembered(), "(none)");
}

TEST(CacheUtilTest, RememberedReadsFollowTheSandboxRoot) {
    auto remembered = [] {
        auto read = CacheUtil::selectRemembered("choice", CacheUtil::kText, false);
        return read && read->value() && read->value()->text() ? *read->value()->text() : "(none)";
    };
    const fs::path first = foundation::Sandbox::root();
    CacheUtil::saveData(CacheObject(Value(std::string("1"))), "choice", CacheUtil::kText, false);
    EXPECT_EQ(remembered(), "1");
    // A sibling folder as root: the value remembered for the first root must not answer here.
    foundation::Sandbox::setRoot(first.parent_path() / "other");
    EXPECT_EQ(remembered(), "(none)");
    CacheUtil::saveData(CacheObject(Value(std::string("2"))), "choice", CacheUtil::kText, false);
    EXPECT_EQ(remembered(), "2");
    foundation::Sandbox::setRoot(first);
    // Back under the first root its own "1" is read, not the "2" saved last under the same name.
    EXPECT_EQ(remembered(), "1");
}

TEST(CacheUtilTest, NamesCannotLeadOutOfTheDocumentsFolder) {
    // Tries the way out through the file name, then through the subfolder on the next line.
    CacheUtil::saveData(CacheObject(Value("x")), "../escaped", CacheUtil::kText, false, {}, true);
    CacheUtil::saveData(CacheObject(Value("x")), "n", CacheUtil::kText, false, "../../up", false);
    EXPECT_FALSE(fs::exists(docs() / ".." / "escaped"));
    EXPECT_FALSE(fs::exists(docs() / ".." / ".." / "up"));
    // Reads are held to the same rule as writes.
    EXPECT_FALSE(CacheUtil::selectData("../Library", CacheUtil::kText, false));
}

// An add reads the file, merges and writes it back; two overlapping adds would each write a result
// without the other's item. Four threads add ten items each, all different, so no item is dropped
// as a duplicate and 4 * 10 = 40 must remain.
TEST(CacheUtilTest, ConcurrentMergesLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i) {
                const std::string item = std::to_string(t) + "-" + std::to_string(i);
                CacheUtil::addData(CacheObject(Value(Value::Array{Value(item)})), "shared",
                                   CacheUtil::kArray, false, {}, false);
                // Writes and reads of the key-value map run among the merges, so both stores are
                // in use from all four threads at once.
                CacheUtil::setValueByKey("k" + item, item);
                CacheUtil::getValueByKey("k0-0");
            }
        });
    for (auto& th : threads) th.join();
    auto all = CacheUtil::selectData("shared", CacheUtil::kArray, false);
    ASSERT_TRUE(all && all->value() && all->value()->array());
    EXPECT_EQ(all->value()->array()->size(), 40u);
    // After the restart the value has to come from the file, which shows that the last write of
    // thread 3 reached the disk and was not overwritten by an older map.
    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(CacheUtil::getValueByKey("k3-9"), "3-9");
}

} // namespace
