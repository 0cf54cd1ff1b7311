/*
 * Checks the change requests below the level of any screen: which form fields each one sends, how
 * refusals and unreadable replies become error texts, and how reply JSON turns into DTOs. An
 * asynchronous test gives a request two handlers that write to one Heard record, waits until
 * either has run, then looks at the record and at the last request the host logged for that path.
 * Reader tests hand JSON straight to the DTO factories, and the synchronous service runs on a
 * background thread while the main thread waits. Where a test needs an unusual reply, it replaces
 * the host's route before asking.
 */
#include <atomic>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "classes/common/RemoteAccessException.h"
#include "classes/common/RequestResult.h"
#include "classes/flights/change/FlightChangeSchemeDTO.h"
#include "classes/flights/change/FlightChangeService.h"
#include "classes/flights/change/FlightChangeUtil.h"
#include "platform/foundation/Dispatch.h"
#include "tests/classes/flights/change/ChangeFixture.h"
#include "tests/support/Growth.h"

namespace {
using nlohmann::json;
using hostsim::FlightChangeHost;
using hostsim::Reply;

// What one request's handlers heard.
template <class T>
struct Heard {
    // Both handlers set this last, so whoever sees it true also finds the value or the error in
    // place.
    bool done = false;
    std::optional<T> value;
    // An empty text still counts as an error heard: a refusal without a description leaves ""
    // here, while nullopt means the error handler never ran.
    std::optional<std::string> error;
};

// Turns requests that answer through handlers into calls that return. The handlers hold the Heard
// record by reference, so a test has to wait on a record before the record goes out of scope.
class ChangeRequestsTest : public changetest::ChangeFixture {
protected:
    template <class T>
    FlightChangeEngine::Success<T> ok(Heard<T>& h) {
        return [&h](T v) {
            h.value = std::move(v);
            h.done = true;
        };
    }
    template <class T>
    FlightChangeEngine::ErrorHandler failed(Heard<T>& h) {
        return [&h](const std::string& text) {
            h.error = text;
            h.done = true;
        };
    }
    // Returns after success and failure alike, so callers look at error or value themselves.
    template <class T>
    void wait(Heard<T>& h) {
        waitFor([&] { return h.done; });
    }
    // Returns an empty list both for a failure and for a reply without flights; pass `error` to
    // tell them apart. It is assigned in either case, so nullopt afterwards means the request
    // succeeded.
    std::vector<FulfillChangeRulesFlightDTO> flightsOn(const std::vector<std::string>& ids, const std::string& date,
                                                      std::optional<std::string>* error = nullptr) {
        Heard<std::vector<FulfillChangeRulesFlightDTO>> h;
        FlightChangeDataCenter::queryChangeFlight(ids, date, ok(h), failed(h));
        wait(h);
        if (error) *error = h.error;
        return h.value.value_or(std::vector<FulfillChangeRulesFlightDTO>{});
    }
    // An error fails the test here but still returns an empty DTO, so callers that go on to index
    // its items must assert on it first.
    FlightChangeSchemeDTO calculate(const FlightChangeSchemeCalcArg& arg) {
        Heard<FlightChangeSchemeDTO> h;
        FlightChangeDataCenter::getFlightChangeScheme(arg, ok(h), failed(h));
        wait(h);
        // The message after << is evaluated only when the expectation fails, which is just when
        // the error holds a text to dereference.
        EXPECT_FALSE(h.error) << *h.error;
        return h.value.value_or(FlightChangeSchemeDTO{});
    }
    // Needs at least one request already logged for the path, since back() has no meaning on an
    // empty list. The copy returned stays as it was when later requests come in.
    hostsim::Request last(const char* path) { return host.requestsTo(path).back(); }
};

TEST_F(ChangeRequestsTest, EachRequestSendsItsFieldsOverTheBaseParameters) {
    const auto go = headIds(changetest::kRoundTrip, "1");
    const std::string date = goDate(changetest::kRoundTrip);
    EXPECT_EQ(flightsOn({go[0]}, date).size(), offered("PEK", "SHA", date).size());
    EXPECT_EQ(last(FlightChangeHost::kFlightListPath).field("orderHeadId"), go[0]) << "one id, no comma";
    EXPECT_EQ(last(FlightChangeHost::kFlightListPath).field("dateOfFlightChangeTo"), date);
    EXPECT_EQ(last(FlightChangeHost::kFlightListPath).field("lang"), "zh_CN");
    // Only the joined ids matter here: the returned flights are dropped, and flightsOn lets a
    // refusal pass without failing the test.
    flightsOn({"11", "12", "13"}, date);
    EXPECT_EQ(last(FlightChangeHost::kFlightListPath).field("orderHeadId"), "11,12,13");

    const std::string pair = pairOf(go[0], newFlight(changetest::kRoundTrip, "1", 1), "1");
    FlightChangeSchemeCalcArg one{{pair}, "", "", "", "1"};
    calculate(one);
    EXPECT_EQ(last(FlightChangeHost::kCalcPath).field("flightBgPairList"), pair);
    EXPECT_EQ(last(FlightChangeHost::kCalcPath).field("orderType"), "1");
    // "null" fills the place of a passenger who changes nothing on the leg, and is sent like any
    // other entry: two entries go out as the pair, a bar and the word null.
    FlightChangeSchemeCalcArg two{{pair, "null"}, "", "", "", "1"};
    calculate(two);
    EXPECT_EQ(last(FlightChangeHost::kCalcPath).field("flightBgPairList"), pair + "|null");

    Heard<FlightChangeSchemeDTO> info;
    FlightChangeDataCenter::getFlightChangeInfo({changetest::kUnpaidChange, "1", "1000", "", "PEK"}, ok(info), failed(info));
    wait(info);
    const auto asked = last(FlightChangeHost::kSchemesPath);
    // The count shows that the key itself is in the form, which the comparison with an empty text
    // below does not show by itself.
    EXPECT_EQ(asked.form.count("lang"), 1u);
    EXPECT_EQ(asked.field("lang"), "") << "the one request that sends an empty language";
    EXPECT_EQ(asked.field("queryFlag"), changetest::kUnpaidChange) << "the order number in clear";
    EXPECT_EQ(asked.field("appFlags"), "1000");
    EXPECT_EQ(asked.field("firstOriginAirportCode"), "PEK");

    Heard<FlightChangeSchemeSubmitDTO> sent;
    // The application id is made up and the outcome is not checked; the wait ends on either
    // handler, and only the form that went out counts.
    FlightChangeDataCenter::getFlightChangeSubmti("FC1", one, ok(sent), failed(sent));
    wait(sent);
    EXPECT_EQ(last(FlightChangeHost::kSubmitPath).field("flightBgAppId"), "FC1");
    EXPECT_EQ(last(FlightChangeHost::kSubmitPath).field("flightBgPairList"), one.joinedPairs());

    Heard<json> seat, rules;
    // Two requests are under way together. Each has its own record, so the waits below work
    // whichever reply comes first.
    FlightChangeDataCenter::xuanZuoQuitFlightChange("FC1-7", "", ok(seat), failed(seat));
    FlightChangeDataCenter::checkFlightChangeRules({"", 0, "", "", "{}", "{\"LY1301\":[\"1\",\"0\",\"0\"]}"}, ok(rules),
                                                   failed(rules));
    wait(seat);
    wait(rules);
    EXPECT_EQ(last(FlightChangeHost::kReselectSeatPath).field("schemeId"), "FC1-7");
    // The seat id was given as an empty text and is still sent as a field.
    EXPECT_EQ(last(FlightChangeHost::kReselectSeatPath).form.count("seatId"), 1u);
    EXPECT_EQ(last(FlightChangeHost::kRulesPath).field("selectedPassengerInfo"), "{\"LY1301\":[\"1\",\"0\",\"0\"]}");
    ASSERT_TRUE(rules.value);
    EXPECT_EQ(rules.value->value("statusCode", ""), "Y") << "the whole reply, status included";
}

// Replaces the flight list's reply row by row and checks which text reaches the error handler. The
// last row is the counterpart: an accepted reply that lacks the list is a success with no flights,
// not an error.
TEST_F(ChangeRequestsTest, EveryUnusableReplyEndsInTheErrorHandlerWithAText) {
    struct Case {
        const char* name;
        Reply reply;
        std::optional<std::string> error; // nothing: success
    };
    // The first text belongs to a body that arrives but is not a JSON object, the second to an
    // exchange that yields no usable body: zero bytes, an HTTP error or the error page. A refusal
    // shows the host's own description instead, and a reply without a status counts as a refusal.
    const std::string format = "返回数据格式错误", network = "网络连接异常,请稍后再试!";
    const Case cases[] = {
        {"refused without a description", Reply::json({{"statusCode", "N"}}), ""},
        {"refused with one", Reply::json({{"statusCode", "N"}, {"statusDescription", "日期不可变更"}}), "日期不可变更"},
        {"no status", Reply::json({{"statusDescription", "?"}}), "?"},
        {"not JSON", Reply::nonJson(), format},
        {"an array", Reply::json(json::array({1})), format},
        {"zero bytes", Reply::empty(), network},
        {"HTTP 500", Reply::status(500), network},
        {"the error page", Reply::errorPage(), network},
        {"accepted without flights", Reply::json({{"statusCode", "Y"}}), std::nullopt},
    };
    EXPECT_EQ(FlightChangeEngine::examine(nullptr).error(), network) << "no body at all";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.route("POST", FlightChangeHost::kFlightListPath, c.reply);
        std::optional<std::string> error;
        const auto flights = flightsOn({"1"}, "2027-01-01", &error);
        // Compares optionals, so an empty error text and no error at all are different results:
        // the first row needs "", the last needs nullopt.
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(flights.empty());
    }
}

// Feeds the readers what a reply may hold in place of a plain text: numbers written as text, empty
// texts, nulls, missing keys and list entries of the wrong type.
TEST_F(ChangeRequestsTest, RepliesAreReadAsTheHostSendsThem) {
    const json item = {{"guestName", "甲"},        {"firstOriTimeLocalSys", "120"}, {"firstOldFlightNo", "LY1301"},
                       {"firstNewFlightNo", "LY1303"}, {"secondOldFlightNo", ""},    {"secondNewOriDayBJ", nullptr},
                       {"firstOriCityName", "北京"}, {"whichFlight", "1"},
                       {"servicesList", json::array({json{{"showFlag", "N"}}, "not an entry", nullptr})}};
    const auto full = FlightChangeSchemeItemDTO::fromJson(item);
    // The host sends "120" as a text, and the reader turns it into the number 120.
    EXPECT_EQ(full.firstOriTimeLocalSys, 120);
    EXPECT_EQ(full.secondOriTimeLocalSys, 0) << "missing reads 0";
    EXPECT_EQ(full.firstOldFlinghtNo, "LY1301");
    EXPECT_EQ(full.secondOldFlinghtNo, "") << "an empty text stays empty";
    // A JSON null reads as an empty text, not as an error.
    EXPECT_EQ(full.secondNewOriDayBJ, "");
    EXPECT_EQ(full.firstOriCityName, "北京");
    // The order type is taken from the reply's whichFlight key.
    EXPECT_EQ(full.orderType, "1");
    EXPECT_EQ(full.servicesList.size(), 1u) << "only objects are conflict entries";
    // The same item read as part of a submission reply: the new flight is taken, while the old
    // flight and the city stay empty although the JSON holds both.
    const auto sent = FlightChangeSchemeItemDTO::fromSubmitJson(item);
    EXPECT_EQ(sent.firstNewFlinghtNo, "LY1303");
    EXPECT_EQ(sent.firstOldFlinghtNo, "") << "a submission carries no old flights";
    EXPECT_EQ(sent.firstOriCityName, "");

    // Two ways for the application to be unusable: a text where an object belongs, and no key at
    // all. The null json stands for the second, since the key is added only when the value is not
    // null. The other fields must be read in both cases.
    for (const json& scheme : {json("text"), json()}) {
        json reply = {{"ifSuccess", "N"}, {"resubmitFlag", "2"}, {"errorCode", "E1"}, {"payFlag", "0"},
                      {"failedOrderHeadId", "9"}};
        if (!scheme.is_null()) reply["flightChangeSchemeDTO"] = scheme;
        const auto s = FlightChangeSchemeSubmitDTO::fromReply(reply);
        EXPECT_FALSE(s.flightChangeSchemeDTO);
        EXPECT_EQ(s.ifSuccess, "N");
        EXPECT_EQ(s.resubmitFlag, "2");
        EXPECT_EQ(s.errorCode, "E1");
        EXPECT_EQ(s.payFlag, "0");
        EXPECT_EQ(s.failedOrderHeadId, "9");
    }
    // An empty list of applications gives an empty DTO rather than a failure; hasId is how callers
    // notice.
    const auto none = FlightChangeSchemeDTO::fromInfoReply({{"flightChangeSchemes", json::array()}});
    EXPECT_FALSE(none.hasId());
    EXPECT_FALSE(none.totalFee);
    EXPECT_TRUE(none.flightChangeSchemeItems.empty());
    // An id that is present but empty counts as no id.
    EXPECT_FALSE(FlightChangeSchemeDTO::fromCalcReply({{"flightChangeScheme", {{"flightBgAppId", ""}}}}).hasId());
}

// An application's items are fat records, a few to a reply: the reader is measured from n items
// to 4n, each told apart from the others only by the end of its long texts, so that comparing
// two costs what reading one does and a cost square in their number shows. Both readings: the
// application as shown, and as submitted.
TEST(ChangeSchemeReader, GrowsWithItsItems) {
    // Pads the index to eight digits behind the fill, so 7 ends in 00000007 and all texts have
    // equal length and differ only at the end. The index must have at most eight digits, or the
    // unsigned subtraction wraps; here it stays below 600.
    const auto alike = [](char fill, std::size_t i) {
        std::string id = std::to_string(i);
        return std::string(32768, fill) + std::string(8 - id.size(), '0') + id;
    };
    for (const bool submitted : {false, true}) {
        SCOPED_TRACE(submitted ? "submitted" : "shown");
        const double growth = lanyu::testing::growthFromNTo4N(150, [&](std::size_t n) {
            json items = json::array();
            for (std::size_t i = 0; i < n; ++i)
                items.push_back({{"guestName", alike('g', i)}, {"firstFlightBgAppHeadId", alike('1', i)}, {"whichFlight", "1"}});
            // The JSON is built beforehand and captured by value, so the work handed back consists
            // of the reading and the check of its size.
            return [n, submitted, scheme = json{{"flightBgAppId", "FC9"}, {"flightChangeSchemeItems", items}}] {
                ASSERT_EQ(FlightChangeSchemeDTO::fromJson(scheme, submitted).flightChangeSchemeItems.size(), n);
            };
        });
        // With four times the items, linear work grows about fourfold and square work about
        // sixteenfold.
        EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
    }
}

TEST_F(ChangeRequestsTest, TheHostCalculatesOneApplicationForTheSamePairs) {
    const auto go = headIds(changetest::kRoundTrip, "1");
    // The next day's flights of the timetable, the first with seats first.
    const auto flights = flightsOn(go, hostsim::sampleAddDays(goDate(changetest::kRoundTrip), 1));
    const hostsim::SampleFlight opening = newFlight(changetest::kRoundTrip, "1", 1);
    ASSERT_FALSE(flights.empty());
    EXPECT_EQ(flights[0].flightNo, opening.no);
    // Cuts hours and minutes out of the full time: characters 11 to 15 of "2027-01-02 08:00:00"
    // are "08:00".
    EXPECT_EQ(flights[0].oriTimeLocal.substr(11, 5), opening.takeoff);
    EXPECT_EQ(flights[0].destTimeLocal.substr(11, 5), opening.arrival);
    // Both passengers move to the day's last flight. A pair is the ticket's head id, the new
    // flight's segment id and the leg, joined by commas.
    FlightChangeSchemeCalcArg arg{{go[0] + "," + flights.back().segHeadId + ",1", go[1] + "," + flights.back().segHeadId + ",1"},
                                  "", "", "", "1"};
    const auto first = calculate(arg);
    const auto again = calculate(arg);
    // Asserted before the ids are compared, because two missing ids would be equal as well.
    ASSERT_TRUE(first.hasId());
    EXPECT_EQ(first.flightBgAppId, again.flightBgAppId);
    // Two passengers on one leg at 27.0 each.
    EXPECT_EQ(first.totalFee, "￥54.0");
    ASSERT_EQ(first.flightChangeSchemeItems.size(), 2u);
    EXPECT_EQ(first.flightChangeSchemeItems[0].guestName, "张晓岚");
    EXPECT_EQ(first.flightChangeSchemeItems[0].firstNewFlinghtNo, flights.back().flightNo);
    EXPECT_EQ(first.flightChangeSchemeItems[1].orderType, "1");
}

TEST_F(ChangeRequestsTest, ThePaymentOrderCarriesTheApplicationAndTicketsAreCounted) {
    struct Case {
        std::string moneyClassId;
        int expected;
    };
    // A numeric text becomes the number, and an empty one becomes 0.
    for (const auto& c : {Case{"141", 141}, Case{"", 0}}) {
        const AirOrder order = FlightChangeUtil::payOrder({"FC9", "￥27.0", c.moneyClassId, std::nullopt});
        EXPECT_EQ(order.moneyClassId, c.expected);
        // The application id goes into both orderSig and flightBgAppId; the order number plays no
        // part.
        EXPECT_EQ(order.orderSig, "FC9");
        EXPECT_EQ(order.flightBgAppId, "FC9");
        EXPECT_EQ(order.orderSigFlag, "2");
        EXPECT_EQ(order.type, "2");
        EXPECT_EQ(order.orderType, 0);
        EXPECT_EQ(order.moneyClassCode, "") << "no currency code";
    }
    auto ticket = [](const char* flightNo, int sex) {
        NewTicketOrder t;
        t.flightNo = flightNo;
        t.sex = sex;
        return t;
    };
    // Counts tickets per flight in three text slots by sex: for LY1301 two tickets of 1 fill the
    // first slot and one of 3 the third, giving 2, 0, 1. The value 4 falls in no slot, yet its
    // flight still gets a row of zeros. The selected tickets are counted apart, so LY1302 is
    // absent there.
    const auto counts = FlightChangeUtil::checkNewTicketOrderScale(
        {ticket("LY1301", 1), ticket("LY1301", 3), ticket("LY1301", 1), ticket("LY1302", 4)}, {ticket("LY1301", 3)});
    EXPECT_EQ(counts["allPassengerInfo"]["LY1301"], json({"2", "0", "1"}));
    EXPECT_EQ(counts["allPassengerInfo"]["LY1302"], json({"0", "0", "0"}));
    EXPECT_EQ(counts["selectPassengerInfo"], json({{"LY1301", {"0", "0", "1"}}}));
}

// The synchronous access reaches the host from a background thread; a refusal raises.
TEST_F(ChangeRequestsTest, TheSynchronousAccessAsksTheHostAndRaisesItsRefusals) {
    const auto go = headIds(changetest::kRoundTrip, "1");
    holdSeat(go[0]); // a seat to choose again on the new flight
    const std::string day = hostsim::sampleAddDays(goDate(changetest::kRoundTrip), 1);
    // Runs the work on a background thread and returns the RemoteAccessException it raised, or
    // nothing. The closure refers to locals of this call, so the call must not return before done
    // is set.
    auto onWorker = [&](std::function<void(FlightChangeService&)> work) {
        std::optional<RemoteAccessException> raised;
        std::atomic<bool> done{false};
        foundation::Dispatch::globalAsync([&] {
            FlightChangeService service;
            try {
                work(service);
            } catch (const RemoteAccessException& e) {
                raised = e;
            }
            // Set after raised is written, so the main thread reads a finished result once it sees
            // the flag. The wake-up that follows makes the waiting run loop look at the flag
            // again.
            done = true;
            foundation::RunLoop::main().wakeUp();
        });
        waitFor([&] { return done.load(); });
        return raised;
    };
    std::vector<FulfillChangeRulesFlightDTO> flights;
    EXPECT_FALSE(onWorker([&](FlightChangeService& s) { flights = s.queryChangeFlight(go, day); }));
    ASSERT_EQ(flights.size(), offered("PEK", "SHA", day).size());
    ASSERT_FALSE(flights.empty());
    FlightChangeSchemeDTO info;
    EXPECT_FALSE(onWorker([&](FlightChangeService& s) {
        info = s.getFlightChangeInfo({changetest::kUnpaidChange, "1", "1000", "", "SHA"});
    }));
    EXPECT_EQ(info.flightBgAppId, "FC60000005");
    ASSERT_EQ(info.flightChangeSchemeItems.size(), 2u);
    EXPECT_EQ(info.flightChangeSchemeItems[1].orderType, "-1");
    FlightChangeSchemeCalcArg arg{{go[0] + "," + flights[0].segHeadId + ",1"}, "", "", "", "1"};
    FlightChangeSchemeDTO scheme;
    FlightChangeSchemeSubmitDTO submitted;
    bool quit = false, rules = false;
    // The calls build on each other: the submission needs the calculated id, and the seat request
    // needs the head id of the first calculated item. An exception in one skips the rest and fails
    // the expectation.
    EXPECT_FALSE(onWorker([&](FlightChangeService& s) {
        scheme = s.getFlightChangeScheme(arg);
        submitted = s.getFlightChangeSubmti(scheme.flightBgAppId.value_or(""), arg);
        quit = s.xuanZuoQuitFlightChange(scheme.flightChangeSchemeItems.at(0).firstFlightBgAppHeadId, "");
        rules = s.checkFlightChangeRules({});
    }));
    EXPECT_EQ(submitted.resubmitFlag, "1") << "the first submission reports the seat conflict";
    EXPECT_TRUE(quit);
    EXPECT_TRUE(rules);
    for (const char* path : {FlightChangeHost::kFlightListPath, FlightChangeHost::kSchemesPath, FlightChangeHost::kCalcPath,
                             FlightChangeHost::kSubmitPath, FlightChangeHost::kReselectSeatPath, FlightChangeHost::kRulesPath})
        EXPECT_FALSE(host.requestsTo(path).empty()) << path;

    // A refusal raises with the status code as its name and the host's description as its reason.
    const auto refused = onWorker([&](FlightChangeService& s) { s.queryChangeFlight({"nobody"}, day); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->name(), "N");
    EXPECT_EQ(refused->reason(), "订单不存在");
    // Replaced only now, since the calls above need the host's own answer on this path. An
    // unreadable reply raises with the same text the asynchronous requests report.
    host.route("POST", FlightChangeHost::kRulesPath, Reply::nonJson());
    const auto unreadable = onWorker([&](FlightChangeService& s) { s.checkFlightChangeRules({}); });
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->reason(), "返回数据格式错误");
}

} // namespace
