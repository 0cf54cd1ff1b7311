// The status records and the flight-status requests against the fake host: the presentation
// rule, what each request sends, and every failure as the one text a screen shows.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classes/common/CacheUtil.h"
#include "classes/flights/status/FlightDynamicDataCenter.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/FlightStatusRoutes.h"
#include "hostsim/sample/Images.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/SharedState.h"

namespace {
using nlohmann::json;

// Each row is one reply. Code 3 shows actual times on both sides, codes 1, 6 and 8 only the actual
// departure, and the rest keep both planned times. Colour is chosen separately: 6 and 8 share
// their times and captions with 1 but are red, not green. For code 6 the departure is the actual
// 08:10 while the arrival stays at the planned 10:00, although the reply also carries 09:55.
TEST(FlightDynamicRecord, TheStatusCodeChoosesTimesCaptionsAndColour) {
    const json base = {{"flightDepTimePlan", "08:00"}, {"flightDesTimePlan", "10:00"},
                       {"flightDepTime", "08:10"},     {"flightDesTime", "09:55"}};
    struct Case {
        // Held as json so that a row can give the code as a number, as text ("1") or not at all.
        json code;
        const char *dep, *des, *depCaption, *desCaption;
        int r, g, b;
    };
    const Case cases[] = {
        {3, "08:10", "09:55", "实际起飞", "实际到达", 0, 217, 0},   {"1", "08:10", "10:00", "实际起飞", "预计到达", 0, 217, 0},
        {6, "08:10", "10:00", "实际起飞", "预计到达", 255, 0, 0},   {8, "08:10", "10:00", "实际起飞", "预计到达", 255, 0, 0},
        {4, "08:00", "10:00", "预计起飞", "预计到达", 255, 0, 0},   {5, "08:00", "10:00", "预计起飞", "预计到达", 255, 0, 0},
        {7, "08:00", "10:00", "预计起飞", "预计到达", 255, 0, 0},   {0, "08:00", "10:00", "预计起飞", "预计到达", 38, 147, 255},
        {nullptr, "08:00", "10:00", "预计起飞", "预计到达", 38, 147, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.dump());
        json reply = base;
        // The null row leaves the key out of the reply, so it tests a missing code, which shows
        // the same as code 0.
        if (!c.code.is_null()) reply["flightStatusCode"] = c.code;
        const auto shown = FlightDynamic::initWithDictionary(reply).presentation();
        EXPECT_EQ(shown.depTime, c.dep);
        EXPECT_EQ(shown.desTime, c.des);
        EXPECT_EQ(shown.depCaption, c.depCaption);
        EXPECT_EQ(shown.desCaption, c.desCaption);
        EXPECT_EQ(shown.stateColor, ui::Color::rgb(c.r, c.g, c.b));
    }
}

// Numbers and numeric text both end as text in the record: -5 and "-1" become "0", and 7200
// becomes "7200".
TEST(FlightDynamicRecord, NegativeTimesAreZeroAndWeatherFillsByPosition) {
    struct Case {
        json total, timed;
        const char *wantTotal, *wantTimed;
    };
    for (const auto& c : {Case{-5, "-1", "0", "0"}, Case{"0", 0, "0", "0"}, Case{7200, "3600", "7200", "3600"}}) {
        const auto f = FlightDynamic::initWithDictionary({{"totalFlightTime", c.total}, {"flightTimed", c.timed}});
        EXPECT_EQ(f.totalFlightTime, c.wantTotal);
        EXPECT_EQ(f.flightTimed, c.wantTimed);
    }
    const json one = {{"description", "晴"}, {"temperatureHighest", "12"}, {"temperatureLowest", "3"}, {"imgUrl", "u"}};
    // Only one weather entry is given. The first position belongs to the departure airport, so the
    // arrival description must stay empty and not repeat it.
    auto f = FlightDynamic::initWithDictionary(
        {{"airportWeatherList", json::array({one})}, {"flightTerminal", "T3"}, {"flightHTerminal", "T2"},
         {"baggageTurntable", "7"}});
    EXPECT_EQ(f.depWeatherDescription, "晴");
    EXPECT_EQ(f.depWeatherImgUrl, "u");
    EXPECT_EQ(f.desWeatherDescription, "");
    // Reply keys and record fields are spelled differently here: flightTerminal fills
    // flightDesTerminal, and baggageTurntable fills baggageTumtable.
    EXPECT_EQ(f.flightDesTerminal, "T3");
    EXPECT_EQ(f.flightHTerminal, "T2");
    EXPECT_EQ(f.baggageTumtable, "7");
    // An empty list and a plain text in the list's place must both leave the weather blank.
    for (const json& list : {json::array(), json("晴")}) {
        f = FlightDynamic::initWithDictionary({{"airportWeatherList", list}});
        EXPECT_EQ(f.depWeatherDescription, "");
    }
}

// Fixture for the tests that go through the fake host. The shared data center is dropped before
// and after each test, so no state passes from one test to the next through it.
class FlightStatusRequestsTest : public httptest::HostTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below install their routes on its host.
        HostTest::SetUp();
        hostsim::installFlightStatus(host);
        hostsim::installImages(host);
        lanyu::testing::dropShared<FlightDynamicDataCenter>();
    }
    void TearDown() override {
        lanyu::testing::dropShared<FlightDynamicDataCenter>();
        HostTest::TearDown();
    }

    // Runs a request and waits: the text the error handler heard, or nothing when the success
    // handler ran (its value kept in `out` when given).
    template <typename T, typename Start>
    std::optional<std::string> answer(Start start, T* out) {
        bool done = false;
        std::optional<std::string> text;
        // Both handlers write to locals of this call by reference, which is why it waits for done
        // before it returns.
        start(
            [&](T value) {
                if (out) *out = std::move(value);
                done = true;
            },
            [&](const std::string& t) {
                // The text is stored even when it is empty, so an error with no words (an optional
                // holding "") stays distinct from success (nullopt).
                text = t;
                done = true;
            });
        waitFor([&] { return done; });
        return text;
    }
    // The type of the result pointer fixes T in answer, so the default nullptr still picks the
    // right value type.
    std::optional<std::string> statusQuery(const BaseEngine::Params& fields,
                                           FlightDynamicEngine::StatusResult* result = nullptr) {
        return answer(
            [&](auto success, auto error) { FlightDynamicDataCenter::getFlightDynamic_DataCenter(fields, success, error); },
            result);
    }
    std::optional<std::string> batch(FlightDynamicDataCenter::Records* records = nullptr) {
        return answer([](auto success, auto error) { FlightDynamicDataCenter::getAttentFlights_DataCenter(success, error); },
                      records);
    }
};

TEST_F(FlightStatusRequestsTest, QueriesSendNamesAndNumbersAsGiven) {
    FlightDynamicEngine::StatusResult result;
    ASSERT_EQ(statusQuery({{"depCity", "北京"}, {"desCity", "上海"}}, &result), std::nullopt);
    ASSERT_GE(result.flightDynamicList.size(), 2u);
    EXPECT_EQ(result.airLinehashMap["岚羽航空"], "LY");
    EXPECT_EQ(result.airLinehashMap[hostsim::kPartnerAirline], hostsim::kPartnerCode);
    // back() is the latest request to that path, here the one the query above has just made.
    auto sent = host.requestsTo(hostsim::kFlightStatusPath).back();
    EXPECT_EQ(sent.field("depCity"), "北京") << "names, not codes";
    EXPECT_EQ(sent.field("desCity"), "上海");

    const std::string no = result.flightDynamicList.front()->flightNo;
    std::string lower = no;
    // std::tolower is undefined for negative values, so each char goes through unsigned char
    // first.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(statusQuery({{"flightNo", lower}}, &result), std::nullopt);
    EXPECT_EQ(host.requestsTo(hostsim::kFlightStatusPath).back().field("flightNo"), lower) << "sent as typed";
    // The same result object is reused. The success handler assigns over the whole of it, so the
    // size of one also shows that the city query's list is gone.
    ASSERT_EQ(result.flightDynamicList.size(), 1u);
    EXPECT_EQ(result.flightDynamicList.front()->flightNo, no);
}

TEST_F(FlightStatusRequestsTest, EachFailureReachesTheCallerAsOneText) {
    // Two fixed texts cover every row but one: a body that is present but not a JSON object gives
    // the format text, while no usable answer, or a refusal without a description, gives the
    // network text. A refusal with a description passes the host's own words on.
    const std::string network = "网络连接异常,请稍后再试!", format = "返回数据格式错误";
    struct Case {
        const char* name;
        hostsim::Reply reply;
        std::string text;
    };
    const Case cases[] = {
        {"empty body", hostsim::Reply::empty(), network},
        {"not JSON", hostsim::Reply::nonJson(), format},
        {"an array", hostsim::Reply::json(json::array()), format},
        {"refused", hostsim::Reply::json({{"statusCode", "N"}, {"statusDescription", "查询过于频繁"}}), "查询过于频繁"},
        {"refused without a text", hostsim::Reply::json({{"statusCode", "N"}}), network},
        {"HTTP 500", hostsim::Reply::status(500), network},
        {"connection closed", hostsim::Reply::closeWithoutReply(), network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets the same path again, so the newest route has to win over the earlier ones
        // and over the one from SetUp.
        host.route("", hostsim::kFlightStatusPath, c.reply);
        EXPECT_EQ(statusQuery({{"flightNo", "LY1000"}}), c.text);
    }
    // "Y" without a list is an empty day, with the airline map as it came.
    host.route("", hostsim::kFlightStatusPath, hostsim::Reply::json({{"statusCode", "Y"}, {"airLinehashMap", {{"甲", "JA"}}}}));
    FlightDynamicEngine::StatusResult result;
    EXPECT_EQ(statusQuery({{"flightNo", "LY1000"}}, &result), std::nullopt);
    EXPECT_TRUE(result.flightDynamicList.empty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(result.airLinehashMap, (json{{"甲", "JA"}}));
}

TEST_F(FlightStatusRequestsTest, TheBatchSendsTheWholeStringAndNothingWhenNothingIsFollowed) {
    // With nothing followed the error handler does run, but with an empty text: the caller learns
    // that the refresh has ended and has no message to show.
    EXPECT_EQ(batch(), std::string()) << "no file";
    FlightDynamicDataCenter::saveAttentFlightString("");
    EXPECT_EQ(batch(), std::string()) << "an empty file";
    EXPECT_TRUE(host.requestsTo(hostsim::kFlightStatusBatchPath).empty());

    FlightDynamicEngine::StatusResult day;
    // The two numbers come from the host's own list for the day, so the batch below asks for
    // flights the host knows.
    ASSERT_EQ(statusQuery({{"depCity", "北京"}, {"desCity", "上海"}}, &day), std::nullopt);
    const std::string a = day.flightDynamicList[0]->flightNo, b = day.flightDynamicList[1]->flightNo;
    // The stored form ends every number with a bar, the last one too, and the request carries that
    // string unchanged.
    FlightDynamicDataCenter::saveAttentFlightString(a + "|" + b + "|");
    FlightDynamicDataCenter::Records records;
    ASSERT_EQ(batch(&records), std::nullopt);
    EXPECT_EQ(host.requestsTo(hostsim::kFlightStatusBatchPath).back().field("flightNo"), a + "|" + b + "|");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->flightNo, b);

    // The batch reply's status is not read; its list is required.
    host.route("", hostsim::kFlightStatusBatchPath, hostsim::Reply::json({{"statusCode", "N"}, {"flightDynamicList", json::array()}}));
    // Success in spite of "N", where the single query would report a refusal.
    EXPECT_EQ(batch(&records), std::nullopt);
    host.route("", hostsim::kFlightStatusBatchPath, hostsim::Reply::json({{"statusCode", "Y"}}));
    // The single query takes a missing list as an empty day; the batch takes it as a format error.
    EXPECT_EQ(batch(), "返回数据格式错误");

    // Started off the main thread, the refresh is read and sent from the main loop.
    bool answered = false, onMain = false;
    // The file still names two flights and the route still answers without a list, so this refresh
    // ends in the error handler. That is why only that handler records anything.
    foundation::Dispatch::globalAsync([&] {
        FlightDynamicDataCenter::getAttentFlights_DataCenter([](FlightDynamicDataCenter::Records) {},
                                                             [&](const std::string&) {
                                                                 // Set before answered, because the wait ends on
                                                                 // answered and onMain is read right after it.
                                                                 onMain = foundation::RunLoop::isMainThread();
                                                                 answered = true;
                                                             });
    });
    waitFor([&] { return answered; });
    EXPECT_TRUE(onMain);
}

// At most five flights can be followed: a followed-flight file grown to megabytes (damaged) sends
// only its first five numbers, and a number cut by the read bound is left out.
TEST_F(FlightStatusRequestsTest, TheBatchSendsAtMostFiveFollowedFlights) {
    struct Case {
        const char* name;
        // The file's content as saved; sent is the flightNo field it must lead to. For
        // "||LY1||LY2|LY3|" the empty parts are dropped and three numbers remain, each with its
        // bar.
        std::string stored;
        std::string sent;
    } cases[] = {
        {"10 MB of numbers", [] {
             std::string s;
             // Every number with its bar is 7 bytes, since i % 9000 keeps the digits between 1000
             // and 9999. The loop therefore runs about 1.5 million times, and i = 0 to 4 give the
             // five numbers expected.
             for (int i = 0; s.size() < 10 * 1024 * 1024; ++i) s += "LY" + std::to_string(1000 + i % 9000) + "|";
             return s;
         }(), "LY1000|LY1001|LY1002|LY1003|LY1004|"},
        {"empty parts between", "||LY1||LY2|LY3|", "LY1|LY2|LY3|"},
        {"one endless number", "LY9|" + std::string(10 * 1024 * 1024, '7'), "LY9|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // If the save failed, the row would be checked against whatever the file held before.
        ASSERT_TRUE(FlightDynamicDataCenter::saveAttentFlightString(c.stored));
        // The answer is ignored; only the field that was sent matters here.
        batch();
        ASSERT_FALSE(host.requestsTo(hostsim::kFlightStatusBatchPath).empty());
        EXPECT_EQ(host.requestsTo(hostsim::kFlightStatusBatchPath).back().field("flightNo"), c.sent);
    }
}

TEST_F(FlightStatusRequestsTest, PicturesAndTheCityList) {
    foundation::Image image;
    auto fetch = [&](const std::string& path) {
        return answer([&](auto success, auto error) {
            FlightDynamicDataCenter::getImageWithURL_DataCenter(url(path), success, error);
        }, &image);
    };
    ASSERT_EQ(fetch(std::string(hostsim::kFlightStatusLogoFolder) + "LY.png"), std::nullopt);
    EXPECT_EQ(image.width(), 16);
    EXPECT_EQ(fetch(hostsim::kImagesHtmlPath), "返回数据格式错误") << "a page instead of a picture";
    // There is no wait before the check, so the error handler has to run inside the call itself.
    bool answered = false;
    FlightDynamicDataCenter::getImageWithURL_DataCenter(
        "", [&](foundation::Image) {}, [&](const std::string& t) { answered = t == "网络连接异常,请稍后再试!"; });
    EXPECT_TRUE(answered) << "no address is answered at once";

    // A record's logo into the record; without an address nothing is sent.
    auto record = std::make_shared<FlightDynamic>();
    record->logoUrl = url(std::string(hostsim::kFlightStatusLogoFolder) + "LY.png");
    bool stored = false;
    FlightDynamicDataCenter::sharedInstance()->currentEngine()->setImageToFlightDynamic(
        record, [&] { stored = true; }, {});
    waitFor([&] { return stored; });
    ASSERT_TRUE(record->logo);
    EXPECT_EQ(record->logo->width(), 16);
    // A request that is never sent cannot be waited for. The count is taken first, then a real
    // download follows the call without an address; once it has answered, the total must have
    // grown by exactly one. The same logo was fetched before, so this also needs every fetch to
    // reach the host.
    const auto sent = host.requests().size();
    FlightDynamicDataCenter::sharedInstance()->currentEngine()->setImageToFlightDynamic(
        std::make_shared<FlightDynamic>(), [&] { ADD_FAILURE(); }, {});
    ASSERT_EQ(fetch(std::string(hostsim::kFlightStatusLogoFolder) + "LY.png"), std::nullopt);
    EXPECT_EQ(host.requests().size(), sent + 1) << "only the later download reached the host";

    std::optional<std::string> text;
    // The outer optional tells whether the handler ran, the inner one whether it was given a list.
    std::optional<std::optional<json>> citys;
    auto cities = [&] {
        // Cleared so that the second wait cannot end on the first call's answer.
        citys.reset();
        FlightDynamicDataCenter::getAirlinesCitys_DataCenter([&](std::optional<json> c) { citys = std::move(c); },
                                                            [&](const std::string& t) { text = t; });
        // Only the success handler ends this wait, so the unreadable reply below must come through
        // it too.
        waitFor([&] { return citys.has_value(); });
    };
    cities();
    ASSERT_TRUE(*citys);
    // The cities are grouped under a letter, and 北京 is the first entry under "B".
    EXPECT_EQ((**citys)["B"][0]["cityName"], "北京");
    host.route("", hostsim::kAirportCityPath, hostsim::Reply::nonJson());
    cities();
    EXPECT_FALSE(*citys) << "a reply that is no dictionary still answers, without a list";
}

} // namespace
