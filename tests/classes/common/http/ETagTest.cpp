// The host's ETag protocol as the asynchronous operation runs it: tags stored per language,
// sent back as the form field "Etag", "304" serving the stored body and "200" storing nothing.
#include <filesystem>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/ETagStore.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "hostsim/Reply.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ImmutableFile.h"
#include "tests/support/KillMoments.h"

namespace {

using httptest::HostTest;
using hostsim::HostProtocol;
using Knob = hostsim::HostProtocol::ETagKnob;

class ETagTest : public HostTest {
protected:
    std::shared_ptr<HNNetworkOperation> echoOp() {
        return BaseEngine().operationWithURLString(Url::appendToTovane3GRootUrl(HostProtocol::kMainEchoPath),
                                                   {{"q", "1"}});
    }
    // The "Etag" field the host received with the last echo request ("" when none).
    std::string lastSentTag() {
        auto reqs = host.requestsTo(HostProtocol::kMainEchoPath);
        return reqs.empty() ? "?" : reqs.back().field("Etag");
    }
};

TEST_F(ETagTest, RoundTrip) {
    protocol->setETagKnob(Knob::NewTag, "v1");
    auto first = runToEnd(echoOp());
    ASSERT_EQ(first->completions, 1);
    EXPECT_EQ(lastSentTag(), "");
    const std::string firstBody = *first->body;

    // "304": the stored body comes back in place of the empty reply.
    protocol->setETagKnob(Knob::NotModified);
    auto second = runToEnd(echoOp());
    ASSERT_EQ(second->completions, 1);
    EXPECT_EQ(lastSentTag(), "v1");
    EXPECT_EQ(*second->body, firstBody);

    // "200": the new body is used and nothing is stored; the tag stays.
    protocol->setETagKnob(Knob::NoCache);
    auto third = runToEnd(echoOp());
    EXPECT_NE(*third->body, firstBody);
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "v1");

    // A new tag replaces tag and body.
    protocol->setETagKnob(Knob::NewTag, "v2");
    auto fourth = runToEnd(echoOp());
    protocol->setETagKnob(Knob::NotModified);
    auto fifth = runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "v2");
    EXPECT_EQ(*fifth->body, *fourth->body);
}

TEST_F(ETagTest, UntaggedRequestSendsNoStoredTag) {
    protocol->setETagKnob(Knob::NewTag, "v1");
    runToEnd(echoOp());
    auto op = echoOp();
    op->withoutTags();
    runToEnd(op);
    EXPECT_EQ(lastSentTag(), "");
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "v1");
}

TEST_F(ETagTest, NotModifiedWithNothingStoredGivesEmptyBody) {
    protocol->setETagKnob(Knob::NotModified);
    auto out = runToEnd(echoOp());
    ASSERT_EQ(out->completions, 1);
    EXPECT_EQ(out->body, std::string());
}

TEST_F(ETagTest, NoTagSentAfterALanguageSwitch) {
    InternationalUtil::setUserlanguage("zh-Hans");
    protocol->setETagKnob(Knob::NewTag, "zh1");
    runToEnd(echoOp());
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "zh1");
    InternationalUtil::setUserlanguage("en");
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "");
    // Back in the first language, its store answers again.
    InternationalUtil::setUserlanguage("zh-Hans");
    runToEnd(echoOp());
    EXPECT_EQ(lastSentTag(), "zh1");
}

TEST_F(ETagTest, FailedReplyStoresNothing) {
    host.route("POST", "tagged-error", hostsim::Reply::errorPage().withHeader("Etag", "bad"));
    auto op = BaseEngine().operationWithURLString(url("tagged-error"));
    auto out = runToEnd(op);
    EXPECT_EQ(out->errors, 1);
    EXPECT_EQ(ETagStore(true).tag(op->uniqueIdentifier()), std::nullopt);
}

// A tag is sent only while its body can be served: with the body store emptied, damaged or
// grown past what a whole-file read takes, the request goes without its tag and the host's full
// reply shows, not the empty body of a "304". The next reply stores tag and body afresh.
TEST_F(ETagTest, ATagWhoseBodyIsGoneIsNotSent) {
    host.route("POST", "tagged", httptest::tagging([](const hostsim::Request&) {
                   return hostsim::Reply::json({{"fares", "full"}});
               }));
    const auto taggedOp = [&] { return BaseEngine().operationWithURLString(url("tagged"), {{"q", "1"}}); };
    const auto sentTags = [&] {
        std::vector<std::string> tags;
        for (const auto& r : host.requestsTo("tagged")) tags.push_back(r.field("Etag"));
        return tags;
    };
    // The store's file holds `bytes`, then (sparse) grows to `size` when one is given.
    const auto damage = [](const std::string& bytes, std::optional<std::uintmax_t> size = std::nullopt) {
        ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value(foundation::Value::Bytes(bytes.begin(), bytes.end()))),
                                        ETagStore::kBodyFile, CacheUtil::kData, true));
        if (size)
            std::filesystem::resize_file(
                foundation::Sandbox::documents() / CacheUtil::addSysLanguage(ETagStore::kBodyFile), *size);
    };
    struct Case {
        const char* what;
        std::function<void()> loseBody;
    };
    const Case cases[] = {
        {"store emptied", [] { ASSERT_TRUE(CacheUtil::deleteData(ETagStore::kBodyFile, CacheUtil::kDictionary, true)); }},
        {"store damaged", [&] { damage("not an archive"); }},
        {"store too large to read", [&] { damage("{", foundation::AtomicFile::kReadLimit + 1); }},
        {"no body under the key", [] { ASSERT_TRUE(CacheUtil::saveData(CacheObject(foundation::Value(foundation::Value::Dictionary{})),
                                                                      ETagStore::kBodyFile, CacheUtil::kDictionary, true)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clearRequests();
        ASSERT_TRUE(CacheUtil::clearCache(""));
        const auto first = runToEnd(taggedOp());
        ASSERT_TRUE(first->body && !first->body->empty());
        // Lost between two runs: the store reads its files once a run.
        foundation::Sandbox::simulateRestart();
        c.loseBody();
        auto out = runToEnd(taggedOp());
        ASSERT_EQ(out->completions, 1);
        EXPECT_EQ(out->body, first->body);
        // Stored anew: the tag goes out again and its "304" brings the body back.
        auto again = runToEnd(taggedOp());
        ASSERT_EQ(again->completions, 1);
        EXPECT_EQ(again->body, out->body);
        EXPECT_EQ(sentTags(), (std::vector<std::string>{"", "", "t1"}));
    }
}

// A "304" serves the body of the tag the request sent, even when other replies took the store
// past its bound while the request was out and dropped that body.
TEST_F(ETagTest, ANotModifiedFindsItsBodyAfterTheStoreFilledUpMeanwhile) {
    const std::string filler(ETagStore::kMaxBytes / 10, 'f');
    std::atomic<bool> fillFirst{false};
    const auto serve = httptest::tagging([](const hostsim::Request&) { return hostsim::Reply::json({{"fares", "full"}}); });
    host.route("POST", "tagged", [&, serve](const hostsim::Request& r) {
        // Other tagged replies land while this one is out.
        if (fillFirst && httptest::sentTag(r))
            for (int i = 0; i < 5; ++i) ETagStore(true).store("other" + std::to_string(i), "o", filler);
        return serve(r);
    });
    const auto first = runToEnd(BaseEngine().operationWithURLString(url("tagged"), {{"q", "1"}}));
    ASSERT_TRUE(first->body && !first->body->empty());
    fillFirst = true;
    auto op = BaseEngine().operationWithURLString(url("tagged"), {{"q", "1"}});
    const auto out = runToEnd(op);
    ASSERT_EQ(out->completions, 1);
    EXPECT_EQ(out->body, first->body);
    EXPECT_EQ(ETagStore(true).tag(op->uniqueIdentifier()), std::nullopt) << "the store did drop it";
}

namespace fs = std::filesystem;
using foundation::Value;

fs::path storeFile(const char* name) { return foundation::Sandbox::documents() / CacheUtil::addSysLanguage(name); }

// A file of the store as the disk has it once the queued writes are done.
Value::Dictionary onDisk(const char* name) {
    ETagStore::waitForWrites();
    const auto v = foundation::KeyedArchiver::unarchiveObjectWithFile(storeFile(name));
    return v && v->dictionary() ? *v->dictionary() : Value::Dictionary{};
}

std::vector<std::string> keysOf(const Value::Dictionary& d) {
    std::vector<std::string> keys;
    for (const auto& item : d) keys.push_back(item.first);
    return keys;
}

std::vector<std::string> taggedKeys(const ETagStore& store, const std::vector<std::string>& keys) {
    std::vector<std::string> tagged;
    for (const auto& k : keys)
        if (store.tag(k) && store.body(k)) tagged.push_back(k);
    return tagged;
}

// With its key and tag, a body of a tenth of the bound takes a fifth of it as hex: four fit.
const std::string kTenth(ETagStore::kMaxBytes / 10, 'b');

// Past its bound the store drops the least recently stored keys, tag and body together, and
// keeps its files within the bound; a body too large for the bound alone keeps no tag, while
// the other keys keep theirs. A restart reads back what the files hold.
TEST(ETagStoreBound, PastItsBoundTheLeastRecentlyStoredKeysGoFirst) {
    const ETagStore store(true);
    const std::vector<std::string> keys{"k0", "k1", "k2", "k3", "k4"};
    for (const char* k : {"k0", "k1", "k2", "k3"}) store.store(k, std::string("t-") + k, kTenth + k);
    store.store("k0", "t-k0b", kTenth + "k0b"); // now the most recent
    store.store("k4", "t-k4", kTenth + "k4");
    EXPECT_EQ(taggedKeys(store, keys), (std::vector<std::string>{"k0", "k2", "k3", "k4"}));
    EXPECT_EQ(store.body("k1"), std::nullopt);
    EXPECT_EQ(store.body("k0"), kTenth + "k0b");

    EXPECT_EQ(keysOf(onDisk(ETagStore::kBodyFile)), (std::vector<std::string>{"k0", "k2", "k3", "k4"}));
    EXPECT_EQ(keysOf(onDisk(ETagStore::kTagFile)), (std::vector<std::string>{"k0", "k2", "k3", "k4"}));
    EXPECT_LE(fs::file_size(storeFile(ETagStore::kBodyFile)) + fs::file_size(storeFile(ETagStore::kTagFile)),
              ETagStore::kMaxBytes);

    store.store("k2", "huge", std::string(ETagStore::kMaxBytes / 2 + 1, 'x'));
    EXPECT_EQ(store.tag("k2"), std::nullopt);
    EXPECT_EQ(store.body("k2"), std::nullopt);
    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(taggedKeys(store, keys), (std::vector<std::string>{"k0", "k3", "k4"}));
    EXPECT_EQ(store.tag("k0"), "t-k0b");
    EXPECT_EQ(store.body("k4"), kTenth + "k4");
    // The order of storing outlives the restart: k3 is now the least recently stored.
    store.store("k5", "t-k5", kTenth + "k5");
    store.store("k6", "t-k6", kTenth + "k6");
    EXPECT_EQ(taggedKeys(store, {"k0", "k3", "k4", "k5", "k6"}), (std::vector<std::string>{"k0", "k4", "k5", "k6"}));
}

// The store's files as a run writes them: under each key a body or a tag with its number.
Value numbered(const char* name, Value item, std::int64_t seq) {
    return Value(Value::Dictionary{{name, std::move(item)}, {"seq", Value(seq)}});
}
Value bodyItem(const std::string& body, std::int64_t seq) {
    return numbered("body", Value(Value::Bytes(body.begin(), body.end())), seq);
}
Value tagItem(const std::string& tag, std::int64_t seq) { return numbered("tag", Value(tag), seq); }

void saveFiles(const Value::Dictionary& bodies, const Value::Dictionary& tags) {
    ASSERT_TRUE(CacheUtil::saveData(CacheObject(Value(bodies)), ETagStore::kBodyFile, CacheUtil::kDictionary, true));
    ASSERT_TRUE(CacheUtil::saveData(CacheObject(Value(tags)), ETagStore::kTagFile, CacheUtil::kDictionary, true));
}

// A store an older run let grow past the bound keeps the most recently stored replies that fit,
// each tag beside its body, and is written back within the bound.
TEST(ETagStoreBound, AStoreFoundPastTheBoundKeepsWhatFits) {
    Value::Dictionary bodies, tags;
    std::vector<std::string> keys;
    for (int i = 10; i < 16; ++i) {
        const std::string key = "k" + std::to_string(i);
        keys.push_back(key);
        // Stored in the reverse of the keys' order: k10 last.
        bodies.emplace(key, bodyItem(kTenth, 26 - i));
        tags.emplace(key, tagItem("t" + key, 26 - i));
    }
    saveFiles(bodies, tags);
    ASSERT_GT(fs::file_size(storeFile(ETagStore::kBodyFile)), ETagStore::kMaxBytes);

    const ETagStore store(true);
    const std::vector<std::string> kept{"k10", "k11", "k12", "k13"};
    EXPECT_EQ(taggedKeys(store, keys), kept);
    for (const auto& k : kept) EXPECT_EQ(store.tag(k), "t" + k);
    store.store("new", "t-new", "new body");
    auto written = kept;
    written.push_back("new");
    EXPECT_EQ(keysOf(onDisk(ETagStore::kBodyFile)), written);
    EXPECT_LE(fs::file_size(storeFile(ETagStore::kBodyFile)), ETagStore::kMaxBytes);
    EXPECT_EQ(store.tag("new"), "t-new");
}

// A tag is read only beside the body stored with it: under another number, without one (as
// older versions stored them) or with a damaged one, the key is untagged, never tagged for a
// body the host may no longer serve.
TEST(ETagStoreBound, ATagIsReadOnlyBesideTheBodyOfItsNumber) {
    const Value plainBody(Value::Bytes{'b'});
    struct Case {
        const char* what;
        Value body, tag;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"the same number", bodyItem("b", 3), tagItem("t", 3), "t"},
        {"another number", bodyItem("b", 4), tagItem("t", 3), std::nullopt},
        {"an older version's pair", plainBody, Value("t"), std::nullopt},
        {"an older version's tag", bodyItem("b", 3), Value("t"), std::nullopt},
        {"a tag without a number", bodyItem("b", 3), Value(Value::Dictionary{{"tag", Value("t")}}), std::nullopt},
        {"a negative number", bodyItem("b", -3), tagItem("t", -3), std::nullopt},
        {"a number past any count", bodyItem("b", INT64_MAX), tagItem("t", INT64_MAX), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        saveFiles({{"k", c.body}}, {{"k", c.tag}});
        foundation::Sandbox::simulateRestart();
        const ETagStore store(true);
        EXPECT_EQ(store.tag("k"), c.expected);
        if (c.expected) {
            EXPECT_EQ(store.body("k"), "b");
        }
    }
}

// A tag write the disk refuses leaves the tags of the write before on disk: after a restart the
// key whose new body went out alone is untagged, and its old tag never comes back beside the new
// body, also when the tags were left without their bodies (a body file lost) and a new body
// could otherwise take an old tag's number.
TEST(ETagStoreBound, ARefusedTagWriteLeavesTheKeyUntaggedAfterARestart) {
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"the key's older tag", [] { ETagStore(true).store("k", "t-old", "old body"); }},
        {"tags without their bodies", [] { saveFiles({}, {{"k", tagItem("t-old", 1)}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CacheUtil::clearCache(""));
        c.before();
        ETagStore::waitForWrites();
        foundation::Sandbox::simulateRestart();
        const ETagStore store(true);
        store.tag("k"); // the files are read before the tag file is refused
        lanyu::testing::ImmutableFile tags(storeFile(ETagStore::kTagFile));
        if (!tags.held()) GTEST_SKIP() << "the file system cannot hold a file unchanged";

        store.store("k", "t-new", "new body");
        ETagStore::waitForWrites();
        EXPECT_EQ(store.tag("k"), "t-new");
        tags.end();
        foundation::Sandbox::simulateRestart();
        EXPECT_EQ(store.tag("k"), std::nullopt);
        EXPECT_EQ(store.body("k"), "new body");

        store.store("k", "t-newer", "newer body");
        foundation::Sandbox::simulateRestart();
        EXPECT_EQ(store.tag("k"), "t-newer");
        EXPECT_EQ(store.body("k"), "newer body");
    }
}

// A run killed at any moment of its stores leaves, after a restart, every tag beside the body
// it came with: each tag names its body here.
TEST(ETagStoreKills, ATagAlwaysBelongsToTheBodyBesideIt) {
    const ETagStore store(true);
    const std::vector<std::string> keys{"k0", "k1", "k2"};
    const auto storeAs = [&](const std::string& key, const std::string& version) {
        store.store(key, version, "body " + version + " of " + key);
    };
    storeAs("k0", "v1");
    storeAs("k1", "v1");
    ETagStore::waitForWrites();
    const lanyu::testing::kills::Snapshot files({foundation::Sandbox::root()});
    std::vector<long> lost;
    long moments = 0;
    for (bool killed = true; killed; ++moments) {
        files.restore();
        killed = lanyu::testing::kills::killedAt(moments, [&] {
            storeAs("k0", "v2");
            storeAs("k2", "v2");
            ETagStore::waitForWrites();
            storeAs("k1", "v3");
            storeAs("k0", "v3");
            ETagStore::waitForWrites();
        });
        const bool agree = lanyu::testing::kills::inChild([&] {
            foundation::Sandbox::simulateRestart();
            return std::all_of(keys.begin(), keys.end(), [&](const std::string& k) {
                const auto tag = store.tag(k);
                return !tag || store.body(k) == "body " + *tag + " of " + k;
            });
        });
        if (!agree) lost.push_back(moments);
    }
    files.restore();
    EXPECT_GT(moments, 4);
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << moments << " kill moments leave a tag beside another body, the first at "
                              << lost.front();
}

// A body the disk refuses leaves its key untagged, in memory too, so that this run sends what
// the next start would; keys already written keep their tags, and a later store that lands
// tags the key again.
TEST(ETagStoreBound, ARefusedBodyWriteLeavesItsKeyUntagged) {
    const ETagStore store(true);
    store.store("kept", "t-kept", "kept body");
    ASSERT_EQ(keysOf(onDisk(ETagStore::kTagFile)), std::vector<std::string>{"kept"});
    // A folder in the body file's place: its rename fails, also for root.
    const fs::path bodies = storeFile(ETagStore::kBodyFile);
    fs::remove(bodies);
    fs::create_directories(bodies / "held");

    store.store("new", "t-new", "new body");
    EXPECT_EQ(keysOf(onDisk(ETagStore::kTagFile)), std::vector<std::string>{"kept"});
    EXPECT_EQ(store.tag("new"), std::nullopt);
    EXPECT_EQ(store.tag("kept"), "t-kept");

    fs::remove_all(bodies);
    store.store("new", "t-new2", "new body 2");
    EXPECT_EQ(keysOf(onDisk(ETagStore::kTagFile)), (std::vector<std::string>{"kept", "new"}));
    foundation::Sandbox::simulateRestart();
    EXPECT_EQ(store.tag("new"), "t-new2");
    EXPECT_EQ(store.body("new"), "new body 2");
}

// A clear empties the store at once, and a write still queued does not bring its files back.
TEST(ETagStoreBound, AClearLeavesNoTagAndNoFile) {
    const ETagStore store(true);
    store.store("k", "t", "body");
    ASSERT_TRUE(CacheUtil::clearCache("ClearAllCanClear"));
    EXPECT_EQ(store.tag("k"), std::nullopt);
    EXPECT_EQ(store.body("k"), std::nullopt);
    ETagStore::waitForWrites();
    EXPECT_FALSE(fs::exists(storeFile(ETagStore::kTagFile)));
    EXPECT_FALSE(fs::exists(storeFile(ETagStore::kBodyFile)));
}

// Stores from several threads at once: each reads back at once and after a restart.
TEST(ETagStoreBound, StoresFromManyThreadsAllLand) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            const ETagStore store(false);
            for (int i = 0; i < 25; ++i) {
                const std::string key = std::to_string(t) + "-" + std::to_string(i);
                store.store(key, "t" + key, "body " + key);
                EXPECT_EQ(store.tag(key), "t" + key);
            }
        });
    for (auto& th : threads) th.join();
    foundation::Sandbox::simulateRestart();
    const ETagStore store(false);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i) {
            const std::string key = std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(store.tag(key), "t" + key);
            EXPECT_EQ(store.body(key), "body " + key);
        }
}

} // namespace
