/*
 * Runs flight searches, link searches and fare calendar calls against a fake host, and checks what
 * was sent as well as what came back. Searches pass from the service to the accesser, which asks
 * the host for a key pair and then for flights; a failure surfaces as a NamedException whose name
 * and reason the tests compare. Faults are scripted on the host before the call they should hit.
 * Calendar tests also share a file on disk and the language setting, so they remove the file first
 * and put the language back afterwards.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "classes/common/CacheException.h"
#include "classes/common/InvalidArgumentException.h"
#include "classes/common/RemoteAccessException.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightAccesser.h"
#include "classes/flights/search/FlightDataCenter.h"
#include "classes/flights/search/FlightService.h"
#include "hostsim/Request.h"
#include "platform/foundation/KeyedArchiver.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "tests/support/HttpTestSupport.h"

namespace {
using nlohmann::json;
using hostsim::FlightSearchHost;
using hostsim::Reply;

constexpr const char* kSyncDay = "2027-03-10";

// Fixture with the fake flight search host installed and the language fixed, because the expected
// failure texts are the Chinese ones.
class SyncFlightPathTest : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternationalUtil::setUserlanguage("zh-Hans");
        fs = hostsim::installFlightSearch(host, httptest::testKeys());
    }
    void TearDown() override {
        // Released ahead of the base teardown, since fs was installed on the host that the base
        // fixture provides.
        fs->releaseAll();
        HostTest::TearDown();
    }
    // A filter that finds flights as it stands; passing "XYZ" gives a destination for which the
    // host has none. Tests copy it and change single fields, so a failure can be traced to the
    // field that was changed.
    static FlightFilterArg oneWay(const char* to = "PEK") {
        FlightFilterArg f;
        f.fromCityThreeCode = "SHA";
        f.toCityThreeCode = to;
        f.firstDate = kSyncDay;
        f.cabin = "2";
        return f;
    }
    // The failure a search raises: {name, reason}; {"-", "-"} when none.
    template <typename Call>
    static std::pair<std::string, std::string> failure(Call call) {
        // Catches NamedException alone, so an exception of another kind leaves this helper and
        // fails the test. The value the call returns is dropped.
        try {
            call();
        } catch (const NamedException& e) {
            return {e.name(), e.reason()};
        }
        // A placeholder pair rather than an empty one makes a missing exception easy to spot in
        // the failed comparison.
        return {"-", "-"};
    }
    // Decrypts the departure city of the latest flight request, using a key shortened from the
    // first half of the host's pair. A search must have been sent before, as back() needs at least
    // one request. A field that can't be decrypted gives "?", which then differs from the expected
    // city.
    std::string openedFromCity() const {
        const auto r = host.requestsTo(FlightSearchHost::kFlightsPath).back();
        return fs->cipher().decryptField(r.query.at("fctc"), hostsim::HostCipher::shorten(fs->pair().first)).value_or("?");
    }
    std::shared_ptr<FlightSearchHost> fs;
    FlightService service;
};

TEST_F(SyncFlightPathTest, FlightSearchesAnswerWithTheLegsFlightsOrWhatWentWrong) {
    auto found = service.queryFlights(oneWay());
    // Stops the test here when nothing was found, because the next line reads the first flight.
    ASSERT_TRUE(found && !found->isEmpty());
    EXPECT_EQ(found->flights->front().date, kSyncDay);
    EXPECT_EQ(found->resvType, 0);
    EXPECT_EQ(found->goodsMark, 0);
    const auto sent = host.requestsTo(FlightSearchHost::kFlightsPath).back();
    EXPECT_TRUE(sent.form.empty()) << "every field travels in the address";
    EXPECT_EQ(sent.query.at("cabin"), "2");
    EXPECT_EQ(openedFromCity(), "SHA") << "enciphered under the pair fetched for it";

    // resvType 1 with querytype 1 asks for the return leg, which takes its day from secondDate;
    // the result is then marked with goodsMark 1 instead of 0.
    FlightFilterArg back = oneWay();
    back.resvType = 1;
    back.querytype = 1;
    back.secondDate = "2027-03-12";
    auto returned = service.queryFlights(back);
    EXPECT_EQ(returned->goodsMark, 1);
    EXPECT_EQ(returned->resvType, 1);
    FlightFilterArg connecting = oneWay();
    connecting.resvType = 2;
    // The count is taken before the call so that a request sent for the connecting journey would
    // show as a difference.
    const auto asked = host.requests().size();
    EXPECT_EQ(service.queryFlights(connecting), nullptr);
    EXPECT_EQ(host.requests().size(), asked) << "a connecting journey sends nothing";
    // Same destination as the "no flight" row below, where the one-way search raises. With
    // resvType 1 the empty result is returned to the caller instead.
    FlightFilterArg roundTripNone = oneWay("XYZ");
    roundTripNone.resvType = 1;
    EXPECT_TRUE(service.queryFlights(roundTripNone)->isEmpty()) << "a round trip's empty leg is no failure";

    // One failing search: script plants the fault and may be empty, filter is what gets searched,
    // raised is the {name, reason} expected.
    struct Case {
        const char* what;
        std::function<void()> script;
        FlightFilterArg filter;
        std::pair<std::string, std::string> raised;
    };
    FlightFilterArg noDate = oneWay();
    noDate.firstDate = "";
    // Copied from the return-leg filter with firstDate still set, so the failure shows that the
    // return leg checks secondDate by itself.
    FlightFilterArg noBackDate = back;
    noBackDate.secondDate = "";
    // The raised name tells which layer gave up: FlightService for a missing date or a bad key
    // pair, FlightAccesser for a bad flight reply, FlightFacade for a one-way search without
    // flights. A refusal by the host carries the host's own code and text instead.
    const Case cases[] = {
        {"no flight", {}, oneWay("XYZ"), {"FlightFacade|queryFlights:", "未查询到航班"}},
        {"no date", {}, noDate, {"FlightService|queryGoFlight:", "非法参数！"}},
        {"no return date", {}, noBackDate, {"FlightService|queryBackFlight:", "非法参数！"}},
        {"key pair fails", [&] { fs->failNext(FlightSearchHost::kKeyPairPath, Reply::json(json::array({"short"}))); },
         oneWay(), {"FlightService|queryGoFlight:", "其他异常！"}},
        {"connection dropped", [&] { fs->failAlways(FlightSearchHost::kFlightsPath, Reply::closeWithoutReply()); }, oneWay(),
         {"FlightAccesser|queryFlight:", "网络连接失败，请重新尝试连接！"}},
        {"error page", [&] { fs->failAlways(FlightSearchHost::kFlightsPath, Reply::errorPage()); }, oneWay(),
         {"FlightAccesser|queryFlight:", "网络连接失败，请重新尝试连接！"}},
        {"empty reply", [&] { fs->failAlways(FlightSearchHost::kFlightsPath, Reply::empty()); }, oneWay(),
         {"FlightAccesser|queryFlight:", "网络连接异常,请稍后再试!"}},
        {"key pair empty", [&] { fs->failNext(FlightSearchHost::kKeyPairPath, Reply::empty()); }, oneWay(),
         {"FlightService|queryGoFlight:", "其他异常！"}},
        {"no JSON", [&] { fs->failNext(FlightSearchHost::kFlightsPath, Reply::nonJson()); }, oneWay(),
         {"FlightAccesser|queryFlight:", "返回数据格式错误"}},
        {"refused", [&] {
             // The statusCode becomes the exception's name and the statusDescription its reason,
             // both unchanged.
             fs->failNext(FlightSearchHost::kFlightsPath, Reply::json({{"statusCode", "E07"}, {"statusDescription", "系统维护中"}}));
         }, oneWay(), {"E07", "系统维护中"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows without a fault hold an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (c.script) c.script();
        const auto before = host.requests().size();
        EXPECT_EQ(failure([&] { service.queryFlights(c.filter); }), c.raised);
        // Picks out the two missing-date rows by their reason: there the check must come before
        // the key pair is fetched, so the request count stays as it was.
        if (c.raised.second == "非法参数！") {
            EXPECT_EQ(host.requests().size(), before) << "nothing is sent";
        }
        // Needed between rows, or a fault set with failAlways would also hit the searches of the
        // rows after it.
        fs->clearFaults();
    }
}

// Both replies to the first search carry an Etag and its flight reply has no flights. Had either
// been stored under its tag, the second search could repeat the empty answer or send the tag
// along.
TEST_F(SyncFlightPathTest, NeitherTheKeyPairNorTheFlightsAreKeptUnderATag) {
    fs->failNext(FlightSearchHost::kKeyPairPath,
                 Reply::json(json::array({fs->pair().first, fs->pair().second})).withHeader("Etag", "k1"));
    fs->failNext(FlightSearchHost::kFlightsPath, Reply::json({{"statusCode", "Y"}}).withHeader("Etag", "f1"));
    // queryGoFlight hands back an empty result here, while queryFlights raises for a one-way
    // search that finds nothing.
    EXPECT_TRUE(service.queryGoFlight(oneWay())->isEmpty());
    ASSERT_FALSE(service.queryGoFlight(oneWay())->isEmpty()) << "the second search is answered afresh";
    // back() is the latest request to each path, and its query must not hold an Etag field.
    for (const char* path : {FlightSearchHost::kKeyPairPath, FlightSearchHost::kFlightsPath})
        EXPECT_EQ(host.requestsTo(path).back().query.count("Etag"), 0u) << path;
}

// Covers searches started from link parameters: missing fields give no answer and send no flight
// request, and a failing part makes the whole search raise.
TEST_F(SyncFlightPathTest, LinkSearchesBuildTheirQueryAndFailWhole) {
    EXPECT_FALSE(FlightDataCenter::getFlightInfoForJump({{"FromCityForJump", "SHA"}, {"ToCityForJump", "PEK"}}));
    EXPECT_FALSE(FlightDataCenter::getFlightInfoForJump(json::object()));
    EXPECT_TRUE(host.requestsTo(FlightSearchHost::kFlightsPath).empty());

    // The lower-case "pvg" must reach the host as "SHA", which the decrypted request confirms. The
    // link names no destination name and no cabin, so these come out as "" and "2".
    auto answer = FlightDataCenter::getFlightInfoForJump(
        {{"FromCityForJump", "pvg"}, {"ToCityForJump", "PEK"}, {"GoDateForJump", kSyncDay}, {"FromCityNameForJump", "浦东"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(openedFromCity(), "SHA");
    EXPECT_EQ(answer->FlightArgJumpKey.cabin, "2");
    EXPECT_EQ(answer->FromCityNameForJump, "浦东");
    EXPECT_EQ(answer->ToCityNameForJump, "");
    EXPECT_EQ(answer->MinCabinsForJump.size(), 7u);
    // Checks the query alone: "can" keeps its lower case, so codes are not put into upper case in
    // general.
    EXPECT_EQ(FlightDataCenter::queryForJump({{"FromCityForJump", "can"}, {"ToCityForJump", "PEK"}, {"GoDateForJump", kSyncDay}})
                  ->fromCityThreeCode,
              "can")
        << "only Pudong is renamed";

    // With a return date the link asks for a round trip. queryFlights lets an empty leg of such a
    // trip pass, but the link search raises with its own text.
    const json roundTrip = {{"FromCityForJump", "SHA"}, {"ToCityForJump", "XYZ"}, {"GoDateForJump", kSyncDay}, {"BackDateForJump", "2027-03-12"}};
    EXPECT_EQ(failure([&] { FlightDataCenter::getFlightInfoForJump(roundTrip); }).second,
              "未查询到相应航班信息，请更改日期重新查询！");
    // The flights themselves are available here, yet a broken fare reply fails the whole search.
    // The reason is the network text, not the format error that an unreadable flight reply gives.
    fs->failNext(FlightSearchHost::kMinPricePath, Reply::nonJson());
    EXPECT_EQ(failure([&] { FlightDataCenter::getFlightInfoForJump({{"FromCityForJump", "SHA"}, {"ToCityForJump", "PEK"}, {"GoDateForJump", kSyncDay}}); }),
              (std::pair<std::string, std::string>{"FlightAccesser|queryLCFlight:", "网络连接失败，请重新尝试连接！"}));
    // An empty fare array is a valid reply, so unlike the broken one above it doesn't raise.
    fs->failNext(FlightSearchHost::kMinPricePath, Reply::json(json::array()));
    auto noFares = FlightDataCenter::getFlightInfoForJump({{"FromCityForJump", "SHA"}, {"ToCityForJump", "PEK"}, {"GoDateForJump", kSyncDay}});
    ASSERT_TRUE(noFares);
    EXPECT_TRUE(noFares->MinCabinsForJump.is_null()) << "an empty fare list is left out";
}

// Builds a calendar with one entry per route, holding a single day. For version "1" and routes A-B
// and C-D it makes r0 with price 100 and r1 with price 101, and startDate "s1" and endDate "e1".
// The keys r0 and r1 differ from the route names on purpose of the check below, which expects the
// stored map keyed by route.
FlightCalendarResult calendarOf(const std::string& version, std::vector<std::string> routes) {
    json map = json::object();
    for (std::size_t i = 0; i < routes.size(); ++i)
        map["r" + std::to_string(i)] = {{"flightAirLines", routes[i]}, {"version", version},
                                        {"dateList", json::array({{{"date", kSyncDay}, {"price", 100 + i}}})}};
    FlightCalendarResult r;
    r.markFlightCalendarResult({{"version", version}, {"startDate", "s" + version}, {"endDate", "e" + version},
                                {"flightCalendarMap", map}});
    return r;
}

TEST_F(SyncFlightPathTest, TheCalendarFileMergesByTheNumberOfRoutes) {
    FlightAccesser accesser;
    // A file left by an earlier run would turn the first store into a merge and could answer the
    // lookup that expects nothing. Removing a file that doesn't exist is no error.
    std::filesystem::remove(accesser.getLocalCalendarFilePath());
    EXPECT_EQ(failure([&] { accesser.cacheFlightCalendar(std::nullopt); }).second, "不能缓存空对象数据");
    EXPECT_EQ(accesser.queryFlightCalendarOncache({"", "A", "B"}), std::nullopt);
    accesser.cacheFlightCalendar(calendarOf("1", {"A-B", "C-D"}));
    struct Case {
        std::vector<std::string> routes;
        std::vector<std::string> stored;
    };
    // The rows build on each other, so their order matters. One route against two stored is added,
    // giving three; none against three leaves the routes alone; three against three replaces them
    // all.
    for (const auto& c : {Case{{"E-F"}, {"A-B", "C-D", "E-F"}}, Case{{}, {"A-B", "C-D", "E-F"}},
                          Case{{"G-H", "I-J", "K-L"}, {"G-H", "I-J", "K-L"}}}) {
        // Gives "1v", "0v" and "3v". The file must take the new version and start date even when
        // the calendar brought no routes.
        const std::string version = std::to_string(c.routes.size()) + "v";
        accesser.cacheFlightCalendar(calendarOf(version, c.routes));
        // Decodes the file directly instead of asking the accesser, because the version, the start
        // date and the full set of routes are checked too.
        auto stored = FlightCalendarResult::decode(*foundation::KeyedArchiver::unarchiveObjectWithFile(accesser.getLocalCalendarFilePath()));
        ASSERT_TRUE(stored);
        std::vector<std::string> keys;
        for (const auto& [k, v] : stored->flightCalendarMap) keys.push_back(k);
        EXPECT_EQ(keys, c.stored) << version;
        EXPECT_EQ(stored->version, version);
        EXPECT_EQ(stored->startDate, "s" + version);
    }
    EXPECT_TRUE(accesser.queryFlightCalendarOncache({"", "I", "J"}));
    InternationalUtil::setUserlanguage("en");
    EXPECT_EQ(accesser.queryFlightCalendarOncache({"", "I", "J"}), std::nullopt) << "one file per language";
    // The language is set through a static call and outlives the accesser, so it is put back.
    InternationalUtil::setUserlanguage("zh-Hans");
}

TEST_F(SyncFlightPathTest, AFailedCalendarRefreshLetsTheNextCallRefreshAgain) {
    // Without the file the days can't come from an earlier run, so the second call has to fetch
    // them.
    std::filesystem::remove(FlightAccesser().getLocalCalendarFilePath());
    const FlightCalendarArg route{"", "SHA", "PEK"};
    fs->failNext(FlightSearchHost::kCalendarPath, Reply::nonJson());
    EXPECT_EQ(failure([&] { service.queryFlightCalendarDateOnline(route); }).second, "返回数据格式错误");
    const auto days = service.queryFlightCalendarDateOnline(route);
    // One request per call: the failed refresh must not count as done, or the second call would
    // have skipped the host.
    EXPECT_EQ(host.requestsTo(FlightSearchHost::kCalendarPath).size(), 2u);
    ASSERT_TRUE(days.is_array());
    EXPECT_FALSE(days.empty()) << "refreshed, then read from the file";
    EXPECT_EQ(service.queryFlightCalendarDateFromCache(route), days);
    // A departure city with the text "null" yields a null value, not an empty list.
    EXPECT_TRUE(service.queryFlightCalendarDateFromCache(FlightCalendarArg{"", "null", "PEK"}).is_null());
}

TEST_F(SyncFlightPathTest, ACalendarQuestionTakesTheAskedRoutesDays) {
    // The wanted route comes second and under the key "y", so neither the first entry nor the key
    // can lead to it; the match has to be on flightAirLines, "SHA-PEK".
    json map = {{"x", {{"flightAirLines", "AAA-BBB"}, {"dateList", json::array({{{"date", "d1"}, {"price", 1}}})}}},
                {"y", {{"flightAirLines", "SHA-PEK"}, {"dateList", json::array({{{"date", "d2"}, {"price", 2}}})}}}};
    fs->failNext(FlightSearchHost::kCalendarPath, Reply::json({{"statusCode", "Y"}, {"flightCalendarMap", map}}));
    auto days = FlightDataCenter::sharedInstance()->queryFlightCalendarDate(FlightCalendarArg{"", "SHA", "PEK"});
    ASSERT_TRUE(days.is_array());
    EXPECT_EQ(days[0]["date"], "d2");
    // Unlike a refused flight search, which is named after its statusCode, a refused calendar is
    // named "ERROR"; the description is still passed on as the reason.
    fs->failNext(FlightSearchHost::kCalendarPath, Reply::json({{"statusCode", "N"}, {"statusDescription", "无数据"}}));
    EXPECT_EQ(failure([&] { FlightAccesser().queryFlightCalendarOnline(FlightCalendarArg{"", "SHA", "PEK"}); }),
              (std::pair<std::string, std::string>{"ERROR", "无数据"}));
}

TEST_F(SyncFlightPathTest, TheRouteNetworkComesAsItsRawBodyOrAsAFailedUpdate) {
    constexpr const char* kPath = "tovane3g/remote/wr/flightQueryService.wr?action=getAirlines";
    struct Case {
        const char* what;
        Reply reply;
        // Compared byte for byte, including the trailing line break of the first row, as the text
        // is handed on unparsed.
        std::optional<std::string> body; // none: the update failed
    };
    const Case cases[] = {{"a network", Reply::text(200, "[{\"SHA\":[]}, {\"PEK\":[]}]\n"), "[{\"SHA\":[]}, {\"PEK\":[]}]\n"},
                          {"no JSON: the holder judges it", Reply::text(200, "<html>"), "<html>"},
                          {"HTTP 500", Reply::status(500), std::nullopt},
                          {"dropped", Reply::closeWithoutReply(), std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.route("POST", kPath, c.reply);
        try {
            EXPECT_EQ(FlightAccesser().queryAirlinesData(), c.body);
        } catch (const CacheException& e) {
            // An exception is right just for rows without a body; for the others this check fails,
            // so a wrongly failed update isn't taken for a pass.
            EXPECT_FALSE(c.body);
            EXPECT_EQ(e.name(), "CacheException");
            EXPECT_EQ(e.reason(), "航线资源更新失败!");
        }
    }
    const auto asked = host.requestsTo(kPath);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().method, "POST");
}

} // namespace
