/*
 * Runs the static search calls of FlightSearchDataCenter against a simulated host and checks both
 * ends: what the handlers were told and what the host was sent. A test builds a query, starts a
 * search whose handlers write into a Heard, lets the main run loop drain, then compares with the
 * sample timetable and the recorded requests. The data centre is a shared instance that keeps a
 * calendar and a key pair between calls, so the fixture drops it around a test, and the calendar
 * tests plant their own held state first. Handlers capture locals by reference, so a search has to
 * finish before its Heard goes out of scope.
 */
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "classes/flights/search/FlightSearchDataCenter.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/SharedState.h"

namespace {
using nlohmann::json;
using hostsim::FlightSearchHost;
using hostsim::Reply;

// Given to the host at set-up; the data centre works with the shortened forms, so checks pass both
// halves through HostCipher::shorten before decrypting or comparing.
const FlightSearchHost::KeyPair kPair = {"Qa1Ws2Ed3Rf4Tg5Yh6Uj7Ik8", "Zx9Cv8Bn7Mm6Lk5Jh4Gf3Dd2"};
// Some expected values repeat this day as a literal without dashes ("20270310"), so a change here
// has to be made there too.
constexpr const char* kDay = "2027-03-10";
// Differs from kDay so that a check can tell which of the two dates was put in a field.
constexpr const char* kReturnDay = "2027-03-12";

// What a search's handlers heard.
struct Heard {
    // Both handlers add to the same count, so 1 means that one of them ran, once, and the other
    // stayed silent.
    int calls = 0;
    bool succeeded = false;
    // Stays empty unless a handler stores a text, which lets a test compare it with "" to show
    // that no failure was reported.
    std::string text;
    json value;
};

// Owns the simulated flight search for one test and offers the helpers that start a search, wait
// for it and open what was sent.
class FlightSearchTest : public httptest::HostTest {
protected:
    // The search routes go onto the base fixture's host, so the base set-up runs first; TearDown
    // lets the base go last for the same reason.
    void SetUp() override {
        HostTest::SetUp();
        fs = hostsim::installFlightSearch(host, httptest::testKeys(), kPair);
        lanyu::testing::dropShared<FlightSearchDataCenter>();
    }
    void TearDown() override {
        // A test that stops between hold() and release() would otherwise leave a reply held while
        // the data centre and the host are taken down.
        fs->releaseAll();
        lanyu::testing::dropShared<FlightSearchDataCenter>();
        HostTest::TearDown();
    }

    // The handlers of one search; waits for the first call, then lets everything settle.
    void settle(const Heard& heard) {
        waitFor([&] { return heard.calls > 0; });
        // Draining the loop after the first call gives a wrong second call the chance to arrive;
        // without it a check for exactly one call could pass too early.
        foundation::RunLoop::main().runUntilIdle();
    }
    // Decrypts one form field with the shortened first key. A field that can't be decrypted
    // becomes "<sealed?>", which matches no expected value, so the comparison fails with a
    // readable message.
    std::string opened(const std::string& sealed) const {
        return fs->cipher().decryptField(sealed, hostsim::HostCipher::shorten(kPair.first)).value_or("<sealed?>");
    }
    // The size check does not stop the test, so an empty list yields a blank Request instead of
    // calling back() on nothing. With several requests the latest is returned. Loops call
    // clearRequests() first, or earlier rounds would be counted too.
    hostsim::Request onlyRequestTo(const std::string& path) {
        auto list = host.requestsTo(path);
        EXPECT_EQ(list.size(), 1u) << path;
        return list.empty() ? hostsim::Request{} : list.back();
    }

    // Leaves secondDate, resvType and querytype untouched; the refused return search further down
    // depends on the missing second date.
    static FlightFilterArg oneWay(const char* from = "PEK", const char* to = "SHA") {
        FlightFilterArg f;
        f.fromCityThreeCode = from;
        f.toCityThreeCode = to;
        f.firstDate = kDay;
        f.cabin = "2";
        return f;
    }

    // The fare half asks for PEK to SHA on kDay whatever the filter says, so only the flight half
    // varies. The handlers keep a reference to heard, which must outlive the search.
    void mainSearch(const FlightFilterArg& filter, Heard& heard) {
        FlightSearchDataCenter::requestFlightsAndMinPrice_DataCenter(
            filter, MinPriceOfSpecSegArg::initWithAll("PEK", "SHA", "", "", kDay, 0),
            [&](FlightSearchDataCenter::FlightsAndMinPrice r) {
                ++heard.calls;
                heard.succeeded = true;
                // A missing flight result is recorded as 0 flights instead of being dereferenced.
                // The fares are stored as they came, so a test can tell a list from no list.
                heard.value = {{"flights", r.FlightsResult ? r.FlightsResult->flights->size() : 0},
                               {"minPrices", r.MinPriceResult}};
            },
            [&](const std::string& text) {
                ++heard.calls;
                heard.text = text;
            });
    }

    std::shared_ptr<FlightSearchHost> fs;
};

// Searches the return leg of a round trip: querytype 1 with resvType 1 turns PEK to SHA around.
// The host is therefore asked for SHA to PEK on 2027-03-12, while the outbound day 2027-03-10
// still travels plain in "fdg".
TEST_F(FlightSearchTest, FlightQuerySendsTheLegEncipheredAndTheRestPlain) {
    FlightFilterArg f;
    f.fromCityThreeCode = "PEK";
    f.toCityThreeCode = "SHA";
    f.fromAirportThreeCode = "NAY";
    f.firstDate = kDay;
    f.secondDate = kReturnDay;
    f.querytype = 1;
    f.resvType = 1;
    Heard heard;
    FlightSearchDataCenter::requestFlights_DataCenter(
        f,
        [&](std::shared_ptr<FlightProvider> p) {
            ++heard.calls;
            heard.value = p->flights->size();
            EXPECT_EQ(p->goodsMark, 1);
            EXPECT_EQ(p->resvType, 1);
        },
        [&](const std::string& text) { ++heard.calls, heard.text = text; });
    settle(heard);
    EXPECT_EQ(heard.text, "");
    // The expected count comes from the timetable for the turned route and the return day, so an
    // answer for the outbound leg would not do.
    EXPECT_EQ(heard.value, hostsim::sampleFlights("SHA", "PEK", kReturnDay).size());

    const auto r = onlyRequestTo(FlightSearchHost::kFlightsPath);
    EXPECT_EQ(opened(r.field("fctc")), "SHA");
    EXPECT_EQ(opened(r.field("tctc")), "PEK");
    EXPECT_EQ(opened(r.field("fac")), "NAY") << "airports are never swapped";
    EXPECT_EQ(r.field("tac"), "") << "an unset field is sent empty, not enciphered";
    EXPECT_EQ(opened(r.field("fd")), kReturnDay);
    EXPECT_NE(r.field("fd"), kReturnDay);
    // The filter above sets no cabin, sale type or bookSpeak, so those entries pin down what is
    // sent for a filter left at its defaults.
    const std::map<std::string, std::string> plain = {{"fdg", kDay},     {"ft", "1"},           {"ct", "-99"},
                                                      {"cib", "0"},      {"cabin", "1"},        {"saleTypeDetail", "3"},
                                                      {"bookSpeak", ""}, {"isnew", "y"}};
    for (const auto& [name, value] : plain) EXPECT_EQ(r.field(name), value) << name;
    // Counts the name instead of reading the field, because it has to be absent from the form, not
    // merely empty.
    EXPECT_EQ(r.form.count("Etag"), 0u);
}

TEST_F(FlightSearchTest, LowestFareAndCalendarRequestsSendTheirFieldsPlain) {
    auto arg = MinPriceOfSpecSegArg::initWithAll("PEK", "SHA", "", "", kDay, 1);
    arg.beginDate = "2027-03-01";
    arg.endDate = "2027-03-31";
    arg.bookSpeak = "bookSpeak";
    Heard heard;
    FlightSearchDataCenter::requestMinPriceList_DataCenter(
        arg, [&](const json& v) { ++heard.calls, heard.value = v; }, [&](const std::string&) { ++heard.calls; });
    settle(heard);
    EXPECT_EQ(heard.value.size(), 7u);
    // The day loses its dashes in "fd" (2027-03-10 becomes 20270310), but the range bounds "fds"
    // and "fde" keep theirs.
    const std::map<std::string, std::string> sent = {
        {"lcNum", "2"}, {"fctc", "PEK"}, {"tctc", "SHA"},     {"fatc", ""},   {"tatc", ""}, {"fd", "20270310"},
        {"fds", "2027-03-01"}, {"fde", "2027-03-31"}, {"bookSpeak", "bookSpeak"}, {"ct", "-99"}, {"cid", "0"}, {"ft", "1"}};
    const auto r = onlyRequestTo(FlightSearchHost::kMinPricePath);
    for (const auto& [name, value] : sent) EXPECT_EQ(r.field(name), value) << name;

    // Nothing is held at this point, so one calendar question has to go out as two requests, one
    // for either direction. The first argument is the text "null", yet the version field must be
    // sent empty.
    Heard calendar;
    FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
        FlightCalendarArg{"null", "PEK", "SHA"}, [&](const json& v) { ++calendar.calls, calendar.value = v; },
        [&](const std::string&) { ++calendar.calls; });
    settle(calendar);
    // A set, because the two directions may reach the host in either order.
    std::set<std::pair<std::string, std::string>> asked;
    for (const auto& c : host.requestsTo(FlightSearchHost::kCalendarPath)) {
        EXPECT_EQ(c.field("version"), "");
        asked.insert({c.field("oriCityCode"), c.field("destCityCode")});
    }
    EXPECT_EQ(asked, (std::set<std::pair<std::string, std::string>>{{"PEK", "SHA"}, {"SHA", "PEK"}}));
    EXPECT_EQ(calendar.value["GoCalendar"].size(), static_cast<std::size_t>(FlightSearchHost::kRouteCalendarDays));
    EXPECT_EQ(calendar.value["BackCalendar"][0]["date"], hostsim::sampleToday());
}

// Breaks at most one of the three calls in a case. Trouble with the key pair or the flights ends
// the search with a text; trouble with the fares still counts as success, merely without a fare
// list.
TEST_F(FlightSearchTest, MainSearchCallsOneHandlerOnceAndTheFlightHalfWins) {
    struct Case {
        const char* name;
        // Null means that nothing is broken, and fault is then ignored.
        const char* path;
        Reply fault;
        std::string text; // empty: success
        // Whether a successful answer carries a fare array; not looked at when the search fails.
        bool minPrices;
    };
    const json refusedWithText = {{"statusCode", "N"}, {"statusDescription", "该航线暂停销售"}};
    const Case cases[] = {
        {"both arrive", nullptr, Reply(), "", true},
        {"fares fail", FlightSearchHost::kMinPricePath, Reply::closeWithoutReply(), "", false},
        {"fares empty", FlightSearchHost::kMinPricePath, Reply::json(json::array()), "", false},
        {"key pair without body", FlightSearchHost::kKeyPairPath, Reply::empty(), "网络连接异常,请稍后再试!", false},
        {"key pair too short", FlightSearchHost::kKeyPairPath, Reply::json({"abc", "def"}),
         "网络连接失败，请重新尝试连接！", false},
        {"flights refused", FlightSearchHost::kFlightsPath, Reply::json({{"statusCode", "N"}}), "航班查询失败!", false},
        {"flights refused with a text", FlightSearchHost::kFlightsPath, Reply::json(refusedWithText), "该航线暂停销售",
         false},
        {"flights not JSON", FlightSearchHost::kFlightsPath, Reply::nonJson(), "返回数据格式错误", false},
        {"flights an empty object", FlightSearchHost::kFlightsPath, Reply::json(json::object()), "返回数据格式错误", false},
        {"flights without body", FlightSearchHost::kFlightsPath, Reply::empty(), "网络连接异常,请稍后再试!", false},
        {"flights dropped", FlightSearchHost::kFlightsPath, Reply::closeWithoutReply(), "网络连接异常,请稍后再试!", false},
        {"no flight", FlightSearchHost::kFlightsPath, Reply::json({{"statusCode", "Y"}}),
         "未查询到相应航班信息，请更改日期重新查询！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A dropped connection is set to fail every time, so that a second attempt, if one is
        // made, can't turn it into a normal reply. Other faults are meant for a single request.
        if (c.path && c.fault.dropConnection) fs->failAlways(c.path, c.fault);
        else if (c.path) fs->failNext(c.path, c.fault);
        Heard heard;
        mainSearch(oneWay(), heard);
        settle(heard);
        // A standing or unused fault would otherwise spill into the next case.
        fs->clearFaults();
        EXPECT_EQ(heard.calls, 1);
        EXPECT_EQ(heard.succeeded, c.text.empty());
        // Also holds for successes: the expected text is then empty, and so is the one in Heard.
        EXPECT_EQ(heard.text, c.text);
        if (heard.succeeded) {
            EXPECT_EQ(heard.value["flights"], hostsim::sampleFlights("PEK", "SHA", kDay).size());
            EXPECT_EQ(heard.value["minPrices"].is_array(), c.minPrices);
        }
    }

    // A missing date of the leg searched is refused before anything is sent.
    host.clearRequests();
    // The leg searched is the return, whose date oneWay() leaves unset. The refusal arrives before
    // mainSearch returns, which is why no settle() comes before the checks.
    auto back = oneWay();
    back.resvType = 1;
    back.querytype = 1;
    Heard refused;
    mainSearch(back, refused);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.text, "非法参数！");
    // Lacks its first date too, but with resvType 2 the search goes out all the same. As the
    // requests were cleared before the refused search, a count of 1 also shows that the refused
    // one sent no flight request.
    auto connecting = oneWay();
    connecting.resvType = 2;
    connecting.firstDate.reset();
    Heard sent;
    mainSearch(connecting, sent);
    settle(sent);
    EXPECT_EQ(host.requestsTo(FlightSearchHost::kFlightsPath).size(), 1u) << "a connecting journey is not tested";
}

// Holds back one half at a time and checks that nothing is reported until both are done. With the
// fares held, even a flight half that ends in failure has to wait.
TEST_F(FlightSearchTest, EitherHalfMayEndFirst) {
    for (const char* first : {FlightSearchHost::kFlightsPath, FlightSearchHost::kMinPricePath}) {
        SCOPED_TRACE(first);
        const char* held = std::string(first) == FlightSearchHost::kFlightsPath ? FlightSearchHost::kMinPricePath
                                                                                : FlightSearchHost::kFlightsPath;
        host.clearRequests();
        // The flight reply lists no flights in both rounds, so the outcome must be the same text
        // whichever half ends last.
        fs->failNext(FlightSearchHost::kFlightsPath, Reply::json({{"statusCode", "Y"}}));
        fs->hold(held);
        Heard heard;
        mainSearch(oneWay(), heard);
        // Both requests must have reached the host first; otherwise zero calls would only show
        // that the search had not got going.
        waitFor([&] { return host.requestsTo(first).size() == 1 && host.requestsTo(held).size() == 1; });
        EXPECT_EQ(heard.calls, 0) << "the other half is still out";
        fs->release(held);
        settle(heard);
        EXPECT_EQ(heard.calls, 1);
        EXPECT_EQ(heard.text, "未查询到相应航班信息，请更改日期重新查询！");
    }
}

// Covers how link fields become a query. The airport code "pVg" goes out as the city SHA despite
// its mixed case, while "can" is sent as written. A return date makes it a round trip (resvType
// 1), but without an outbound date the link is refused.
TEST_F(FlightSearchTest, LinkSearchBuildsItsQueryFromTheLink) {
    struct Case {
        json link;
        std::string sentFrom; // empty: refused before sending
        int resvType;
    };
    const Case cases[] = {
        {{{"FromCityForJump", "pVg"}, {"ToCityForJump", "PEK"}, {"GoDateForJump", kDay}}, "SHA", 0},
        {{{"FromCityForJump", "can"}, {"ToCityForJump", "PEK"}, {"GoDateForJump", kDay},
          {"BackDateForJump", kReturnDay}, {"FromCityNameForJump", "广州"}},
         "can", 1},
        {{{"FromCityForJump", "PEK"}, {"ToCityForJump", "SHA"}, {"BackDateForJump", kReturnDay}}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.dump());
        host.clearRequests();
        Heard heard;
        // Optional because the success handler may not run; the ASSERT below guards the
        // dereference.
        std::optional<FlightSearchDataCenter::JumpResult> result;
        FlightSearchDataCenter::requestFlightsAndMinPriceForJump_DataCenter(
            c.link, [&](FlightSearchDataCenter::JumpResult r) { ++heard.calls, result = std::move(r); },
            [&](const std::string& text) { ++heard.calls, heard.text = text; });
        // A refusal is reported before the call returns, so it is checked without settling, and
        // the host must have seen no request at all.
        if (c.sentFrom.empty()) {
            EXPECT_EQ(heard.calls, 1);
            EXPECT_EQ(heard.text, "航班查询失败!");
            EXPECT_TRUE(host.requests().empty());
            continue;
        }
        settle(heard);
        EXPECT_EQ(heard.calls, 1);
        const auto r = onlyRequestTo(FlightSearchHost::kFlightsPath);
        EXPECT_EQ(opened(r.field("fctc")), c.sentFrom);
        EXPECT_EQ(r.field("cabin"), "2");
        EXPECT_EQ(r.field("ft"), std::to_string(c.resvType));
        // The fares are asked for the outbound day, for the round trip link as well.
        EXPECT_EQ(onlyRequestTo(FlightSearchHost::kMinPricePath).field("fd"), "20270310");
        if (c.sentFrom == "SHA") {
            ASSERT_TRUE(result);
            // The query handed back carries the converted city code, not the "pVg" of the link.
            EXPECT_EQ(result->FlightArgJumpKey.fromCityThreeCode, "SHA");
            EXPECT_FALSE(result->FlightProviderJump->isEmpty());
            EXPECT_TRUE(result->MinCabinsForJump.is_array());
        }
    }
}

TEST_F(FlightSearchTest, RepliesAssembleIntoTheTimetablesFlights) {
    std::shared_ptr<FlightProvider> provider;
    Heard heard;
    FlightSearchDataCenter::requestFlights_DataCenter(
        oneWay(), [&](std::shared_ptr<FlightProvider> p) { ++heard.calls, provider = std::move(p); },
        [&](const std::string& text) { ++heard.calls, heard.text = text; });
    settle(heard);
    // A fatal check, since the provider is dereferenced from here on; the size check below is
    // fatal too because the loop indexes both lists.
    ASSERT_TRUE(provider) << heard.text;
    const auto expected = hostsim::sampleFlights("PEK", "SHA", kDay);
    ASSERT_EQ(provider->flights->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].no);
        // Flights are matched by position, so the reply has to keep the timetable's order.
        const Flight& f = (*provider->flights)[i];
        const auto* cheapest = expected[i].cheapest();
        EXPECT_EQ(f.NO0, expected[i].no);
        EXPECT_EQ(f.segmentId, expected[i].no + "-" + kDay);
        // With no cheapest cabin the flight must show an empty name, a price of 0 and count as
        // sold out, even if the timetable doesn't mark it so.
        EXPECT_EQ(f.minCabinName, cheapest ? cheapest->name : "");
        EXPECT_EQ(f.minCabinPrice, cheapest ? cheapest->price : 0);
        EXPECT_EQ(f.isSaleOut, expected[i].soldOut || !cheapest);
        std::size_t withSeats = 0;
        // Adds 1 for a cabin with seats and 0 otherwise: seat counts of 3, 0 and 5 give 2. Cabins
        // without seats must not appear among the fares.
        for (const auto& c : expected[i].cabins) withSeats += c.seats > 0;
        ASSERT_TRUE(f.moreCabins);
        EXPECT_EQ(f.moreCabins->size(), withSeats);
        for (const auto& fare : *f.moreCabins) EXPECT_FALSE(fare.cabinName.empty());
    }
}

// Each route its own fare, so an answer shows which route it came from.
int routeFare(const std::string& route) {
    int fare = 100;
    for (char c : route) fare = (fare * 31 + static_cast<unsigned char>(c)) % 9000;
    return 100 + fare;
}

// Builds a host-style calendar reply with one priced day for each route. The map keys get a "k" in
// front so that they differ from the route; the held calendar must take its keys from
// "flightAirLines". No routes give an empty object, not null.
json calendarReply(const std::vector<std::string>& routes) {
    json map = json::object();
    for (const auto& r : routes)
        map["k" + r] = {{"flightAirLines", r}, {"dateList", json::array({{{"date", kDay}, {"price", routeFare(r)}}})}};
    return {{"statusCode", "Y"}, {"version", "2"}, {"flightCalendarMap", map}};
}

// Filled by reading a reply instead of setting fields, so the planted calendar has the form that
// the data centre itself would build.
FlightCalendarResult heldCalendar(const std::vector<std::string>& routes) {
    FlightCalendarResult held;
    held.markFlightCalendarResult(calendarReply(routes));
    return held;
}

// Gives an empty list both when no calendar is held and when the held one has no routes. Keys come
// in the map's order, so the expected lists are written sorted.
std::vector<std::string> heldRoutes() {
    std::vector<std::string> out;
    if (auto held = FlightSearchDataCenter::sharedInstance()->flightCalendarResult())
        for (const auto& [key, dto] : held->flightCalendarMap) out.push_back(key);
    return out;
}

TEST_F(FlightSearchTest, CalendarQuestionsAskOnlyForWhatIsNotHeld) {
    auto center = FlightSearchDataCenter::sharedInstance();
    center->setFlightCalendarResult(heldCalendar({"PEK-SHA", "SHA-PEK"}));
    Heard both;
    FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
        FlightCalendarArg{"", "PEK", "SHA"}, [&](const json& v) { ++both.calls, both.value = v; },
        [&](const std::string&) { ++both.calls; });
    // Both directions are held, so the answer comes without a request and no settle() is needed.
    EXPECT_EQ(both.calls, 1) << "answered before the call returns";
    EXPECT_TRUE(both.value.contains("GoCalendar") && both.value.contains("BackCalendar"));
    EXPECT_TRUE(host.requestsTo(FlightSearchHost::kCalendarPath).empty());

    // The held return direction answers; the outbound one is asked and kept as the reply says.
    struct Case {
        const char* name;
        std::vector<std::string> replyRoutes;
        std::vector<std::string> heldAfter;
        std::string goRoute; // whose days answer the outbound question; "" none
    };
    // Each case starts with CAN-PEK, SHA-PEK and an empty PEK-SHA held. A reply with several
    // routes replaces all of that, a single route is added or overwrites its own entry, and an
    // empty reply changes nothing.
    const Case cases[] = {
        {"several routes replace", {"CTU-PEK", "PEK-SHA", "KMG-PEK"}, {"CTU-PEK", "KMG-PEK", "PEK-SHA"}, "PEK-SHA"},
        {"one route merges", {"PEK-SHA"}, {"CAN-PEK", "PEK-SHA", "SHA-PEK"}, "PEK-SHA"},
        // Without the asked route the reply's first route answers.
        {"another route alone merges", {"XIY-PEK"}, {"CAN-PEK", "PEK-SHA", "SHA-PEK", "XIY-PEK"}, "XIY-PEK"},
        {"none keeps", {}, {"CAN-PEK", "PEK-SHA", "SHA-PEK"}, ""},
    };
    // Takes the price of the first day as text, or "" if there are no days, so a missing calendar
    // fails the comparison instead of being indexed.
    auto fareOf = [](const json& days) {
        return days.is_array() && !days.empty() ? days[0].value("price", json()).dump() : std::string();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.clearRequests();
        auto held = heldCalendar({"CAN-PEK", "SHA-PEK"});
        // The key stays in the map with no days under it, which is why PEK-SHA is still listed as
        // held after the empty reply.
        held.flightCalendarMap["PEK-SHA"].dateArray = json::array(); // an empty list is a miss
        center->setFlightCalendarResult(held);
        fs->failNext(FlightSearchHost::kCalendarPath, Reply::json(calendarReply(c.replyRoutes)));
        Heard heard;
        FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
            FlightCalendarArg{"", "PEK", "SHA"}, [&](const json& v) { ++heard.calls, heard.value = v; },
            [&](const std::string& text) { ++heard.calls, heard.text = text; });
        settle(heard);
        EXPECT_EQ(heard.calls, 1);
        // Exactly one request, leaving from PEK: the return direction is answered from what is
        // held and must not be asked again.
        EXPECT_EQ(onlyRequestTo(FlightSearchHost::kCalendarPath).field("oriCityCode"), "PEK");
        EXPECT_TRUE(heard.value.contains("BackCalendar"));
        // Must hold even when the reply replaces the calendar and SHA-PEK is no longer held
        // afterwards.
        EXPECT_EQ(fareOf(heard.value.value("BackCalendar", json())), std::to_string(routeFare("SHA-PEK")))
            << "the return is the asked route's own";
        EXPECT_EQ(heard.value.contains("GoCalendar"), !c.goRoute.empty());
        if (!c.goRoute.empty()) {
            EXPECT_EQ(fareOf(heard.value["GoCalendar"]), std::to_string(routeFare(c.goRoute)));
        }
        EXPECT_EQ(heldRoutes(), c.heldAfter);
    }

    // A failed question reports its text and keeps the calendar.
    center->setFlightCalendarResult(std::nullopt);
    fs->failNext(FlightSearchHost::kCalendarPath, Reply::json({{"statusCode", "N"}, {"statusDescription", "日历维护中"}}));
    fs->failNext(FlightSearchHost::kCalendarPath, Reply::json({{"statusCode", "N"}, {"statusDescription", "日历维护中"}}));
    Heard failed;
    FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
        FlightCalendarArg{"", "PEK", "SHA"}, [&](const json&) { ++failed.calls; },
        [&](const std::string& text) { ++failed.calls, failed.text = text; });
    settle(failed);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_EQ(failed.text, "日历维护中");
    EXPECT_TRUE(heldRoutes().empty());
}

// Starts the refetch and then asks a route question straight away, while the calendar is empty, to
// show that the question is still answered in both directions.
TEST_F(FlightSearchTest, ACurrencyChangeEmptiesTheCalendarAndFetchesTheNetwork) {
    auto center = FlightSearchDataCenter::sharedInstance();
    center->setFlightCalendarResult(heldCalendar({"PEK-SHA", "SHA-PEK"}));
    FlightSearchDataCenter::getFlightCalendarForMoney_DataCenter();
    EXPECT_FALSE(center->flightCalendarResult()) << "emptied at once";
    Heard heard;
    FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
        FlightCalendarArg{"", "PEK", "SHA"}, [&](const json& v) { ++heard.calls, heard.value = v; },
        [&](const std::string&) { ++heard.calls; });
    settle(heard);
    EXPECT_TRUE(heard.value.contains("GoCalendar") && heard.value.contains("BackCalendar"));
    // A request for the whole network is recognised by having no "oriCityCode" in its form; the
    // route questions on the same path do carry one.
    auto networkAsked = [&] {
        for (const auto& r : host.requestsTo(FlightSearchHost::kCalendarPath))
            if (r.form.count("oriCityCode") == 0) return true;
        return false;
    };
    // The refetch takes no handlers, so there is no Heard to settle on and the host's record is
    // watched instead.
    waitFor(networkAsked);
    EXPECT_EQ(FlightSearchDataCenter::flightCalendarRequests(), 1);
}

// Follows a sealed promotion query from the link to the host: it is opened, adjusted, enciphered
// again under the key pair and sent. Failures arrive as an object with a type and a content
// instead of a plain text.
TEST_F(FlightSearchTest, PromotionLinkSearchOpensTheLinkUnderTheFreshPair) {
    // The sale type is 7 on purpose: it must come out as "3" both in the returned parameters and
    // in the query sent.
    const json query = {{"oriCityCode", "PEK"},     {"destCityCode", "SHA"},        {"flightDateBegin", kDay},
                        {"flightDateEnd", kDay},    {"flightDateGo", ""},           {"custType", "1"},
                        {"companyId", "0"},         {"termId", "T1"},               {"channelId", "9"},
                        {"searchFlag", "1"},        {"moneyClassId", "21"},         {"saleTypeDetail", "7"}};
    struct Case {
        const char* name;
        std::string value;
        // Null, "page" for a reply that points to a web page, or "drop" for a lost connection.
        const char* fault; // on the promotion path
        json expected;     // failure, or null for flights
        int resvType;
    };
    json roundTrip = query;
    // The one difference from the one-way query, and enough to turn resvType from 0 to 1.
    roundTrip["routeFlag"] = "1";
    // Such a reply must surface as ErrorType 1 with the "expendField" address as content and the
    // link's activity name added; its description is not passed on.
    const json page = {{"ifSuccess", "N"}, {"expendField", "http://127.0.0.1/act.html"}, {"description", "x"}};
    const Case cases[] = {
        {"one way", fs->promotionValue(query), nullptr, nullptr, 0},
        {"round trip", fs->promotionValue(roundTrip), nullptr, nullptr, 1},
        {"not a query", "bm90IGEgcXVlcnk=", nullptr, {{"ErrorType", 0}, {"ErrorContent", "非法参数！"}}, 0},
        {"a page instead", fs->promotionValue(query), "page",
         {{"ErrorType", 1}, {"ErrorContent", "http://127.0.0.1/act.html"}, {"ActiveName", "春运特惠"}}, 0},
        {"dropped", fs->promotionValue(query), "drop", {{"ErrorType", 0}, {"ErrorContent", "网络连接异常,请稍后再试!"}}, 0},
        {"no flight", fs->promotionValue(json{{"oriCityCode", "PEK"}, {"destCityCode", "ZZZ"}}), nullptr,
         {{"ErrorType", 0}, {"ErrorContent", "您所查询的日期没有航班,请选择其他日期查询!"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.clearRequests();
        if (c.fault && std::string(c.fault) == "page") fs->failNext(FlightSearchHost::kActivityFlightsPath, Reply::json(page));
        else if (c.fault) fs->failAlways(FlightSearchHost::kActivityFlightsPath, Reply::closeWithoutReply());
        Heard heard;
        FlightSearchDataCenter::requestActivityFlightsWithURLParam_DataCenter(
            {{"value", c.value}, {"activeName", "春运特惠"}},
            [&](const json& v) { ++heard.calls, heard.succeeded = true, heard.value = v; },
            [&](const json& v) { ++heard.calls, heard.value = v; });
        settle(heard);
        fs->clearFaults();
        EXPECT_EQ(heard.calls, 1);
        auto center = FlightSearchDataCenter::sharedInstance();
        // Checked before failures are sorted out, because the stored pair has to be in place after
        // a refused link too.
        EXPECT_EQ(center->curPassword1(), hostsim::HostCipher::shorten(kPair.first));
        EXPECT_EQ(center->curPassword2(), hostsim::HostCipher::shorten(kPair.second));
        // Failures are compared as whole objects, so an extra or missing key fails as well.
        if (!c.expected.is_null()) {
            EXPECT_EQ(heard.value, c.expected);
            continue;
        }
        ASSERT_TRUE(heard.succeeded) << heard.value.dump();
        EXPECT_FALSE(heard.value["Flights"].empty());
        EXPECT_EQ(heard.value["Param"]["resvType"], c.resvType);
        EXPECT_EQ(heard.value["Param"]["querytype"], 0);
        EXPECT_EQ(heard.value["Param"]["saleTypeDetail"], "3");
        const auto r = onlyRequestTo(FlightSearchHost::kActivityFlightsPath);
        EXPECT_EQ(r.field("activeName"), "春运特惠");
        EXPECT_EQ(r.field("userId"), "") << "no user fields on this platform's form";
        // The query is enciphered as one message, hence decryptMessage here where single fields
        // are read with decryptField.
        const auto plain = fs->cipher().decryptMessage(r.field("value"), hostsim::HostCipher::shorten(kPair.first));
        ASSERT_TRUE(plain);
        const json sent = json::parse(*plain);
        for (const char* key : {"oriCityCode", "destCityCode", "channelId", "moneyClassId", "termId", "flightDateGo"})
            EXPECT_EQ(sent[key], query[key]) << key;
        EXPECT_EQ(sent["saleTypeDetail"], "3");
        EXPECT_EQ(sent["terminalType"], "i") << "the base fields travel inside the enciphered query";
    }

    // The return leg reuses the stored request key.
    ActivityFlightFilerArg back;
    back.setOriCityCode("SHA");
    back.setDestCityCode("PEK");
    back.flightDateBegin = kReturnDay;
    back.querytype = 1;
    Heard heard;
    // No link is passed here, so this search relies on the loop above having left the key pair in
    // the shared data centre.
    FlightSearchDataCenter::requestActivityFlights_DataCenter(
        back, [&](const json& v) { ++heard.calls, heard.value = v; }, [&](const json& v) { ++heard.calls, heard.text = v.dump(); });
    settle(heard);
    EXPECT_EQ(heard.text, "");
    // Flights without a cheapest cabin are left out of the expected count, unlike in the ordinary
    // search, which keeps them and marks them sold out.
    std::size_t bookable = 0;
    for (const auto& f : hostsim::sampleFlights("SHA", "PEK", kReturnDay)) bookable += f.cheapest() != nullptr;
    EXPECT_EQ(heard.value.size(), bookable);
}

} // namespace
