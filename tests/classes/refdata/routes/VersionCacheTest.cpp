// The versioned route archive: when it downloads, which version it keeps, per language.
#include <filesystem>

#include <gtest/gtest.h>

#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/refdata/route/DestCity.h"
#include "classes/refdata/route/LocalAirlinesPicker.h"
#include "classes/refdata/route/VersionBaseAirlinesCache.h"
#include "hostsim/Reply.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/classes/refdata/routes/RefdataTestSupport.h"
#include "tests/support/SharedState.h"

namespace {

using hostsim::Reply;
using refdatatest::setLanguage;

// Both the route reply and the download count go by this one path, so a reply served here is also
// what downloads() counts.
constexpr const char* kRoutes = "tovane3g/remote/wr/flightQueryService.wr?action=getAirlines";

// The host starts with version v1 and a small route network, so a test overrides just the reply it
// is about. The starts are simulated within one process.
class VersionCache : public refdatatest::HostTest {
protected:
    void SetUp() override {
        // The base part runs first, because the replies below are laid on the host it sets up.
        HostTest::SetUp();
        announce("v1");
        serve(kRoutes, Reply::text(200, refdatatest::smallNetwork().body()));
    }
    // The version files, reached with the doubled slash the client sends, or not.
    void announce(const std::string& version, const std::string& hkVersion = "hk1") {
        // Both spellings get the same reply, so a test does not depend on which one the client
        // asks for. Calling announce("v2") also puts the Hong Kong version back to its default
        // hk1.
        for (const char* prefix : {"/", "//"}) {
            serve(std::string(prefix) + "tovane3g/jsp/ticket/Airlines.version.jsp",
                       Reply::text(200, "{\"version\":\"" + version + "\"}"));
            serve(std::string(prefix) + "tovane3g/jsp/ticket/Airlines.version.HK.jsp",
                       Reply::text(200, "{\"version\":\"" + hkVersion + "\"}"));
        }
    }
    // A new start of the program followed by the fare-watch form's load.
    std::optional<std::string> startAndLoad() {
        // Dropping both shared objects makes the next initSingletonInstance build them anew, while
        // the user defaults and the archive file stay. Those two are what a real restart would
        // find.
        lanyu::testing::dropShared<AirlinesPicker>();
        lanyu::testing::dropShared<LocalAirlinesPicker>();
        // The result is empty when the load ends without an exception. Otherwise it is a text
        // split by a bar, such as "CacheException|航线资源更新失败!", whose first part may be empty.
        return offMain([] {
            auto picker = AirlinesPicker::initSingletonInstance();
            // The load is skipped when the picker reports that its routes need no loading, so a
            // caller must look at downloads() and loaded() to learn what really happened.
            if (picker->isUnloadinglocalAirlines()) picker->synCacheAndGetAirlines();
        });
    }
    // The count runs over the whole test and includes requests answered with an error, so the
    // expected numbers add up from one start to the next.
    std::size_t downloads() { return host.requestsTo(kRoutes).size(); }
    // A key that was not stored reads as an empty text, which is how the tests below check that no
    // version was kept.
    std::string stored(const char* key) { return foundation::UserDefaults::standard().stringForKey(key); }
    // A missing network and a network without content both count as not loaded.
    bool loaded() {
        auto n = AirlinesPicker::initSingletonInstance()->airlines();
        return n && !n->isEmpty();
    }
};

// Three starts against the same version: nothing on the device, then version and archive both
// present, then the version present but its archive gone.
TEST_F(VersionCache, FirstRunDownloadsThenEqualVersionReusesTheArchive) {
    ASSERT_FALSE(startAndLoad());
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(stored("Local_Airlines_Version"), "v1");
    EXPECT_TRUE(std::filesystem::exists(foundation::Sandbox::documents() / "LocalAirlineData_zh-Hans"));
    EXPECT_TRUE(loaded());

    ASSERT_FALSE(startAndLoad());
    EXPECT_EQ(downloads(), 1u);
    EXPECT_TRUE(loaded());
    // One field of one city is read back, so the check reaches the contents restored from the
    // archive and not just that something was restored.
    EXPECT_EQ(AirlinesPicker::initSingletonInstance()->airlines()->getCityInfoByThreeCode("HKG")->contryName, "GAT");

    // The stored version still equals the host's v1 here. Only the missing file can cause the
    // second download, so an equal version alone must not be enough to skip it.
    std::filesystem::remove(foundation::Sandbox::documents() / "LocalAirlineData_zh-Hans");
    ASSERT_FALSE(startAndLoad());
    EXPECT_EQ(downloads(), 2u);
    EXPECT_EQ(stored("Local_Airlines_Version"), "v1");
    EXPECT_TRUE(loaded());
}

// Under zh-Hant the version is read from the HK file and stored under a key of its own; the key
// used by the other languages must stay empty.
TEST_F(VersionCache, TraditionalChineseKeepsItsOwnVersionPathAndArchive) {
    setLanguage("zh-Hant");
    ASSERT_FALSE(startAndLoad());
    EXPECT_EQ(stored("Local_Airlines_Version_HK"), "hk1");
    EXPECT_EQ(stored("Local_Airlines_Version"), "");
    EXPECT_TRUE(std::filesystem::exists(foundation::Sandbox::documents() / "LocalAirlineData_zh-Hant"));
    // The match is on part of the path, so a request is counted with or without the doubled slash.
    // Exactly one shows that the version is asked for once in a start.
    std::size_t hk = 0;
    for (const auto& r : host.requests()) hk += r.path.find("Airlines.version.HK.jsp") != std::string::npos;
    EXPECT_EQ(hk, 1u);
}

TEST_F(VersionCache, AFailedDownloadKeepsTheOldVersionSoTheNextStartRetries) {
    ASSERT_FALSE(startAndLoad());
    announce("v2");
    // The new reply takes the place of the one served in SetUp: the version check still succeeds
    // and announces v2, and the download after it fails.
    serve(kRoutes, Reply::status(500));
    auto failure = startAndLoad();
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "|网络连接异常,请稍后再试!");
    // Were v2 stored before the download succeeded, the next start would find equal versions and
    // go on using the v1 archive.
    EXPECT_EQ(stored("Local_Airlines_Version"), "v1");

    serve(kRoutes, Reply::text(200, refdatatest::smallNetwork().body()));
    ASSERT_FALSE(startAndLoad());
    // One download for v1, one that failed with status 500 and one retry make three.
    EXPECT_EQ(downloads(), 3u);
    EXPECT_EQ(stored("Local_Airlines_Version"), "v2");
}

// English and simplified Chinese share one stored version but have separate archives. The version
// therefore may move on only when it is true of the archive it will be compared for.
TEST_F(VersionCache, AVersionSeenInAnotherLanguageDoesNotVouchForThisArchive) {
    ASSERT_FALSE(startAndLoad());
    setLanguage("en");
    announce("v2");
    ASSERT_FALSE(startAndLoad());
    // English has no archive yet, so it downloads whatever the versions say. The stored text stays
    // v1, because storing v2 would make the older Chinese archive look current.
    EXPECT_EQ(downloads(), 2u);
    EXPECT_EQ(stored("Local_Airlines_Version"), "v1");

    setLanguage("zh-Hans"); // its archive is still v1: refreshed now
    ASSERT_FALSE(startAndLoad());
    EXPECT_EQ(downloads(), 3u);
    EXPECT_EQ(stored("Local_Airlines_Version"), "v2");
}

// An empty version and a reply with no version in it are different outcomes: the first ends
// quietly without a load, the second fails with a text. Neither stores anything.
TEST_F(VersionCache, VersionRepliesWithoutAVersion) {
    announce("");
    ASSERT_FALSE(startAndLoad());
    EXPECT_EQ(downloads(), 0u); // nothing announced: nothing downloaded, nothing loaded
    EXPECT_FALSE(loaded());

    for (const char* prefix : {"/", "//"})
        serve(std::string(prefix) + "tovane3g/jsp/ticket/Airlines.version.jsp", Reply::text(200, "<html>maintenance</html>"));
    EXPECT_EQ(startAndLoad(), "CacheException|航线文件同步失败！");
    EXPECT_EQ(stored("Local_Airlines_Version"), "");
}

// Two ways for a readable JSON reply to be useless. Two empty objects end without an error but
// leave no archive and no version; a number where a route table belongs makes the load fail.
TEST_F(VersionCache, ARouteReplyOfTheWrongShapeWritesNothingAndStoresNoVersion) {
    serve(kRoutes, Reply::text(200, "[{}, {}]"));
    ASSERT_FALSE(startAndLoad());
    EXPECT_FALSE(std::filesystem::exists(VersionBaseAirlinesCache::archivePath()));
    EXPECT_EQ(stored("Local_Airlines_Version"), "");
    EXPECT_FALSE(loaded());

    serve(kRoutes, Reply::text(200, R"([{"domestic":{"1":7}},{"enabled":"true"}])"));
    EXPECT_EQ(startAndLoad(), "CacheException|航线资源更新失败!");
}

TEST_F(VersionCache, RouteLoadingFailuresNameTheirStep) {
    // The direct route request: a failed request, then a reply that cannot be read.
    struct Case {
        hostsim::Reply reply;
        std::string failure;
    };
    // requestAirlineData is called directly, so no version check comes first and the failure text
    // belongs to the route request alone.
    for (const auto& c : {Case{Reply::status(500), "CacheException|航线资源更新失败!"},
                          Case{Reply::text(200, "not json"), "|解析失败"}}) {
        SCOPED_TRACE(c.failure);
        serve(kRoutes, c.reply);
        EXPECT_EQ(offMain([] { AirlinesPicker::initSingletonInstance()->requestAirlineData(); }), c.failure);
        EXPECT_FALSE(loaded());
    }

    // A stored archive of the current version that the reader refuses, where the download
    // writes nothing in its place: the load fails with its own text, after one download.
    serve(kRoutes, Reply::text(200, refdatatest::smallNetwork().body()));
    // A good start first, so that v1 is stored and an equal version leads the next start to the
    // archive rather than straight to a download.
    ASSERT_FALSE(startAndLoad());
    // The direct requests above are already in the count, so the check below is made relative to
    // this number.
    const std::size_t downloaded = downloads();
    // A text stands where a list of places into the city table is expected, which is what makes
    // the reader refuse the archive.
    foundation::Value::Dictionary formats{{"AirlineCityDictOfDomesticHot", foundation::Value("not a list")}};
    ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(
        foundation::Value::Dictionary{{"AirlineCityDictOfFormat", foundation::Value(formats)}},
        VersionBaseAirlinesCache::archivePath()));
    // This reply writes no archive, so the refused one is still there after the download and the
    // load has nothing to fall back on.
    serve(kRoutes, Reply::text(200, "[{}, {}]"));
    EXPECT_EQ(startAndLoad(), "RemoteAccessException|航线资源加载失败!");
    EXPECT_EQ(downloads(), downloaded + 1);
}

// An archive of the host's version that the reader refuses, or whose tables hold no city or no
// route, counts as none: the next start downloads the network once, loads it, and the start
// after reads the archive written.
TEST_F(VersionCache, AnArchiveTheReaderRefusesOrThatHoldsNothingIsDownloadedAgainOnce) {
    using foundation::Value;
    // This start stores v1 and writes a whole archive, from which the damaged ones below are made.
    ASSERT_FALSE(startAndLoad());
    const Value city = DestCity("北京", "Beijing", "PEK", "BJ").encode();
    // The second table holds places in the first, counted from 0. With one city in the list, 0 is
    // the one good place; 1 points past the end and 0.5 is no place at all.
    auto archive = [&](Value cities, Value hot) {
        return Value::Dictionary{{"AirlineCitysOfFormat", std::move(cities)},
                                 {"AirlineCityDictOfFormat", Value::Dictionary{{"AirlineCityDictOfDomesticHot", std::move(hot)}}}};
    };
    // The archive the download wrote, less the named keys.
    const auto written = foundation::KeyedArchiver::unarchiveObjectWithFile(VersionBaseAirlinesCache::archivePath());
    ASSERT_TRUE(written && written->dictionary());
    auto without = [&](std::initializer_list<const char*> keys) {
        Value::Dictionary d = *written->dictionary();
        // Each erase must remove exactly one entry. If a key were spelt differently in the
        // archive, nothing would be taken away and the row would pass without testing anything.
        for (const char* key : keys) EXPECT_EQ(d.erase(key), 1u) << key;
        return Value(std::move(d));
    };
    auto only = [&](std::initializer_list<const char*> keys) {
        Value::Dictionary d;
        for (const char* key : keys) d.emplace(key, (*written)[key]);
        return Value(std::move(d));
    };
    // The first three archives have a bad value in a table, the others lack tables. All are judged
    // while the stored version equals the host's, so the version cannot be what causes the
    // download.
    const std::pair<const char*, Value> refused[] = {
        {"a place past the city list", archive(Value::Array{city}, Value::Array{1})},
        {"a fraction for a place", archive(Value::Array{city}, Value::Array{0.5})},
        {"a city list that is text", archive(Value("cities"), Value::Array{0})},
        {"both tables gone", without({"AirlineCityDictOfFormat", "AirlinesDictOfFormat"})},
        {"the city table gone", without({"AirlineCityDictOfFormat"})},
        {"the route table gone", without({"AirlinesDictOfFormat"})},
        {"only the company and the version", only({"AirlineCompany", "AirlineVersion"})},
    };
    for (const auto& [name, root] : refused) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(root, VersionBaseAirlinesCache::archivePath()));
        // Counted afresh for each row, as the rows before it have added their own downloads. Both
        // starts below must together add just one.
        const std::size_t before = downloads();
        EXPECT_FALSE(startAndLoad());
        EXPECT_EQ(downloads(), before + 1);
        EXPECT_TRUE(loaded());
        EXPECT_EQ(stored("Local_Airlines_Version"), "v1");
        // The second start proves that the download replaced the bad archive; had it been left in
        // place, the count would rise again.
        EXPECT_FALSE(startAndLoad());
        EXPECT_EQ(downloads(), before + 1);
        EXPECT_TRUE(loaded());
    }
}

// The version is found by text search and not by a JSON parser, so these cases fix where the
// search begins and ends.
TEST(VersionReply, TheVersionSitsBetweenTheKeyAndTheClosingQuoteBrace) {
    EXPECT_EQ(VersionBaseAirlinesCache::versionFromReply(R"({"version":"2026.1"})"), "2026.1");
    EXPECT_EQ(VersionBaseAirlinesCache::versionFromReply(R"({"a":"b","version":"7"})"), "7");
    // A number has no quotes around it, so neither the opening nor the closing mark fits and no
    // version results.
    EXPECT_FALSE(VersionBaseAirlinesCache::versionFromReply(R"({"version":7})"));
    // Here the closing quote and brace come before the key. A search for the end must not accept
    // that earlier place, which would give a range running backwards.
    EXPECT_FALSE(VersionBaseAirlinesCache::versionFromReply(R"({"x":"1"} "version":")"));
}

} // namespace
