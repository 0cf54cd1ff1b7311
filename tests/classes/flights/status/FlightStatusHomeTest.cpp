// The flight-status home through the driver: the checks before a query, the queries by number
// and by route into the result list and its airline filter, logos that fail or never come, and
// the followed mode.
#include <algorithm>
#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/status/DynamicDetailViewController.h"
#include "classes/flights/status/DynamicTableViewController.h"
#include "classes/flights/status/FlightDynamicDataCenter.h"
#include "classes/flights/status/FlightDynamicListCell.h"
#include "classes/common/BaseEngine.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "hostsim/protocol/FlightStatusRoutes.h"
#include "platform/net/URLRequest.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/StartInstant.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/flights/status/StatusHost.h"
#include "tests/support/ScreenHost.h"

namespace {
using statustest::StatusHost;

// Gives null when another screen is on top, for example after an alert stopped the query. Tests
// assert the result before they read it.
std::shared_ptr<DynamicTableViewController> resultList(StatusHost& s) {
    return std::dynamic_pointer_cast<DynamicTableViewController>(s.top());
}

// Reads dataArrCopy, the rows the airline filter leaves, in the order they are shown.
std::vector<std::string> shownNumbers(const DynamicTableViewController& list) {
    std::vector<std::string> out;
    for (const auto& f : list.dataArrCopy()) out.push_back(f->flightNo);
    return out;
}

statustest::StatusOptions withoutSavedCities() {
    statustest::StatusOptions o;
    o.savedCities = false;
    return o;
}

TEST(FlightStatusHome, OpensInRouteModeWithTheSavedCitiesOrAPrompt) {
    {
        // The inner scope destroys this host before the second one is built, so the two homes
        // never exist side by side.
        StatusHost saved;
        ASSERT_TRUE(saved.open());
        EXPECT_EQ(saved.home->fromCityLabel()->text(), AirlinesPicker::getPreference("FROM_CITY.CHN_NAME"));
        // The comparison above would also hold if label and preference were both empty, so the
        // text itself has to be checked as well.
        EXPECT_NE(saved.home->fromCityLabel()->text(), "");
    }
    StatusHost s(withoutSavedCities());
    auto home = s.open();
    ASSERT_TRUE(home) << s.d().dump();
    // Mode 0 is the query by route, and of the three mode views only its own may be visible.
    EXPECT_EQ(home->currentSelected(), 0);
    EXPECT_FALSE(home->seachByCityView()->isHidden());
    EXPECT_TRUE(home->seachByFlightNumView()->isHidden());
    EXPECT_TRUE(home->attentFlightView()->isHidden());
    EXPECT_EQ(home->fromCityLabel()->text(), "请选择");
    EXPECT_EQ(home->toCityLabel()->text(), "请选择");
    EXPECT_TRUE(home->keymap().contains("B")) << "the picker's cities are loaded";
    EXPECT_FALSE(home->banner()) << "no advertisement: no strip";
}

TEST(FlightStatusHome, ChecksComeInOrderAndStopTheQuery) {
    StatusHost s(withoutSavedCities());
    auto home = s.open();
    ASSERT_TRUE(home);
    // Both cities are unset, but only the departure's text may come. Once that city is chosen, the
    // same button must complain about the arrival.
    ASSERT_TRUE(s.d().tap("查询"));
    EXPECT_EQ(s.takeAlert(), "请选择出发城市") << "with both unset, only the first";
    ASSERT_TRUE(s.chooseCity("fromCityButton", "北京")) << s.d().dump();
    EXPECT_EQ(home->fromCityLabel()->text(), "北京");
    ASSERT_TRUE(s.d().tap("查询"));
    EXPECT_EQ(s.takeAlert(), "请选择到达城市");
    // A number of spaces only must be refused like an empty one, so a check for an empty text
    // alone would not do.
    for (const char* blank : {"", "   "}) {
        ASSERT_TRUE(s.searchNumber(blank));
        EXPECT_EQ(s.takeAlert(), "请输入航班号");
    }
    // None of the refused queries so far may have reached the host. The check has to come before
    // LY0001, which is the first one that is really sent.
    EXPECT_TRUE(s.h.host.requestsTo(hostsim::kFlightStatusPath).empty());
    ASSERT_TRUE(s.searchNumber("LY0001"));
    EXPECT_EQ(s.takeAlert(), "当日无该航班");
    // A number without flights ends in an alert, and no empty list is pushed over the home.
    EXPECT_EQ(s.top()->className(), "TabBarController") << s.d().dump();
}

TEST(FlightStatusHome, ALowerCaseNumberIsSentAndTitledUpperCase) {
    StatusHost s;
    ASSERT_TRUE(s.open());
    const std::string no = s.routeNumbers("北京", "上海").front();
    std::string lower = no;
    // tolower is undefined for a negative value other than EOF, which a plain char can hold, hence
    // the cast to unsigned char first.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The keyboard's Search key runs the query.
    ASSERT_TRUE(s.mode("按航班号查询"));
    ASSERT_TRUE(s.d().type(s.home->flightNumText(), lower));
    ASSERT_TRUE(s.d().pressReturn());
    s.idle();
    auto list = resultList(s);
    ASSERT_TRUE(list) << s.d().dump();
    // The field is compared with the original number although the lower-case one was typed, so the
    // change to upper case must happen before the request is sent.
    EXPECT_EQ(s.h.host.requestsTo(hostsim::kFlightStatusPath).back().field("flightNo"), no);
    EXPECT_EQ(list->title(), no);
    EXPECT_EQ(shownNumbers(*list), std::vector<std::string>{no}) << "one flight still opens the list";
    auto cell = std::dynamic_pointer_cast<FlightDynamicListCell>(list->myTableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    // The image is looked at right after the list opens, with no further wait. Fetching logos only
    // once the list is on screen could fail here.
    EXPECT_TRUE(cell->flightCompanyLogo()->image()) << "the logo was fetched before the list opened";
}

TEST(FlightStatusHome, TheAirlineFilterIsExactAndCancelKeepsTheList) {
    StatusHost s;
    ASSERT_TRUE(s.open());
    ASSERT_TRUE(s.searchRoute("北京", "上海"));
    auto list = resultList(s);
    ASSERT_TRUE(list) << s.d().dump();
    EXPECT_EQ(list->title(), "北京 - 上海");
    // The expected numbers come in the order of the list. The partner airline's single flight is
    // the last of them, which the checks below rely on.
    const auto all = s.routeNumbers("北京", "上海");
    ASSERT_EQ(shownNumbers(*list), all);
    EXPECT_EQ(list->pickerData().front(), "全部");
    // The picker offers the entry for all airlines first, then the two airlines that fly the
    // route.
    EXPECT_EQ(list->pickerData().size(), 3u);

    // The picker is settled after it opens and again after it closes, so that neither the row nor
    // the next tap meets a screen still in motion. A failed ASSERT leaves only this lambda, not
    // the test.
    auto choose = [&](const std::string& airline, const std::string& button) {
        ASSERT_TRUE(s.d().tap("筛选")) << s.d().dump();
        s.d().settle();
        ASSERT_TRUE(s.d().pickRow(airline)) << s.d().lastError();
        ASSERT_TRUE(s.d().tap(button)) << s.d().dump();
        s.d().settle();
    };
    choose(hostsim::kPartnerAirline, "確定");
    ASSERT_EQ(shownNumbers(*list), std::vector<std::string>{all.back()});
    EXPECT_EQ(list->airLineLabel()->text(), hostsim::kPartnerAirline);
    // Another airline is picked before cancelling. The list and the label must keep the partner's,
    // so picking a row alone may not apply it.
    choose("岚羽航空", "取消");
    EXPECT_EQ(shownNumbers(*list), std::vector<std::string>{all.back()}) << "cancel changes nothing";
    EXPECT_EQ(list->airLineLabel()->text(), hostsim::kPartnerAirline);
    choose("全部", "確定");
    // The full list has to come back after a narrower one, so the filter must work from the whole
    // result and not from the rows shown last.
    EXPECT_EQ(shownNumbers(*list), all) << "all again, in their first order";

    // The code is compared exactly: a number with the code in lower case is not the airline's.
    list->dataArr().front()->flightNo = "ly" + all.front().substr(2);
    // The filter is called directly, without the picker. The first number now begins with a
    // lower-case code and the last is the partner's, so everything between the two remains.
    list->setTableArrValue("岚羽航空");
    EXPECT_EQ(shownNumbers(*list), std::vector<std::string>(all.begin() + 1, all.end() - 1));
}

// In English the picker's cities, the query by them and the airlines of the list read in English.
TEST(FlightStatusHome, InEnglishTheCitiesAndAirlinesReadInEnglish) {
    statustest::StatusOptions options;
    options.language = "en";
    StatusHost s(options);
    ASSERT_TRUE(s.open());
    ASSERT_TRUE(s.chooseCity("fromCityButton", "Beijing")) << s.d().dump();
    ASSERT_TRUE(s.chooseCity("toCityButton", "Shanghai")) << s.d().dump();
    ASSERT_TRUE(s.d().tap("Search")) << s.d().lastError();
    s.idle();
    auto list = resultList(s);
    ASSERT_TRUE(list) << s.d().dump();
    EXPECT_EQ(list->title(), "Beijing - Shanghai");
    // The expected numbers are looked up by the Chinese names: the language changes what is read
    // on the screen, not which flights are found.
    EXPECT_EQ(shownNumbers(*list), s.routeNumbers("北京", "上海"));
    const auto& airlines = list->pickerData();
    // The names are searched for anywhere in the picker's data, so the test does not depend on
    // their order.
    for (const char* airline : {"Lanyu Airlines", "Skylark Airlines"})
        EXPECT_NE(std::find(airlines.begin(), airlines.end(), airline), airlines.end()) << airline;
}

TEST(FlightStatusHome, LogosThatFailOrAreDroppedStillOpenTheList) {
    // The first round lets the host answer the logo with an error; in the second the client's own
    // request is cancelled while it waits.
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "failed");
        statustest::StatusOptions options;
        options.routes = [dropped](hostsim::FakeHost& host) {
            // Only the partner's logo is replaced. The other airline's still loads, which the last
            // check needs to tell one missing picture from all missing.
            const std::string logo = std::string(hostsim::kFlightStatusLogoFolder) + hostsim::kPartnerCode + ".png";
            // The delay of 30 keeps the reply back, so that the request is still pending when it
            // is cancelled below.
            host.route("GET", logo, dropped ? hostsim::Reply::status(200).withDelay(30) : hostsim::Reply::status(404));
        };
        StatusHost s(options);
        ASSERT_TRUE(s.open());
        ASSERT_TRUE(s.chooseCity("fromCityButton", "北京"));
        ASSERT_TRUE(s.chooseCity("toCityButton", "上海"));
        ASSERT_TRUE(s.d().tap("查询"));
        if (dropped) {
            // The condition does the work itself: each poll tries to cancel the partner's logo
            // request and gives the number cancelled. It becomes true only once the request has
            // been started, so the test cannot cancel too early.
            ASSERT_TRUE(s.d().waitUntil([&] { return
                                                     BaseEngine::cancelOperationsContainingURLString(
                                                         std::string(hostsim::kFlightStatusLogoFolder) + hostsim::kPartnerCode,
                                                         {}) > 0; }));
        }
        ASSERT_TRUE(s.idle()) << "the indicator goes";
        auto list = resultList(s);
        ASSERT_TRUE(list) << s.d().dump();
        // The partner's flight is the last of the list and must have no logo, while the first
        // flight keeps its own.
        EXPECT_FALSE(list->dataArr().back()->logo);
        EXPECT_TRUE(list->dataArr().front()->logo);
    }
}

// A reply that never ends, or that announces more than any reply brings, fails as the network
// fails: the indicator goes, the text is said, and the client read no more than its bound.
TEST(FlightStatusHome, AnEndlessReplyEndsInTheNetworkText) {
    // 16 << 20 is 16777216 bytes. The host counts what it sent and not what the client read, so
    // bytes on their way through the sockets have to be allowed for.
    constexpr std::uint64_t kSlack = std::uint64_t{16} << 20; // what the sockets hold on the way
    // Without a value the host names no length and just keeps sending; with one it announces
    // 1000000000000 bytes beforehand.
    for (const auto& announced : {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(1'000'000'000'000ULL)}) {
        SCOPED_TRACE(announced ? "announced" : "chunked");
        statustest::StatusOptions options;
        options.routes = [announced](hostsim::FakeHost& host) {
            host.route("", hostsim::kFlightStatusPath, hostsim::Reply::endlessBody(announced));
        };
        StatusHost s(options);
        ASSERT_TRUE(s.open());
        ASSERT_TRUE(s.searchNumber("LY6670"));
        ASSERT_TRUE(s.idle()) << "the indicator goes";
        EXPECT_EQ(s.takeAlert(), "网络连接异常,请稍后再试!");
        // An unannounced length can only be noticed while reading, so the client may take up to
        // its reply limit, plus the slack, before it gives up.
        EXPECT_LT(s.h.host.endlessBytesSent(), net::URLRequest::kDefaultReplyLimit + kSlack);
        if (announced) {
            // An announced length is enough to refuse the reply, so here the reply limit is not
            // part of the bound and only the slack remains.
            EXPECT_LT(s.h.host.endlessBytesSent(), kSlack) << "refused before the body is read";
        }
    }
}

// The batch answers the followed flights; a reply with more records than can be followed keeps
// only as many as can be, and fetches no logo for the rest.
TEST(FlightStatusHome, AFollowedListNeverHoldsMoreThanCanBeFollowed) {
    StatusHost s;
    auto home = s.open();
    ASSERT_TRUE(home);
    const auto numbers = s.routeNumbers("北京", "上海");
    FlightDynamicDataCenter::saveAttentFlightString(numbers[0] + "|");
    // The handler refers to the numbers and the host of this test, and repeats one valid record
    // 300 times. The records are fine in themselves; only their count is too high.
    s.h.host.route("", hostsim::kFlightStatusBatchPath, [&](const hostsim::Request&) {
        const auto one = hostsim::flightStatusByNumber(numbers[0], s.url("")).at(0);
        return hostsim::Reply::json({{"statusCode", "Y"}, {"flightDynamicList", std::vector<nlohmann::json>(300, one)}});
    });
    // Cleared before the mode is entered, so that the logo requests counted below belong to the
    // followed list alone.
    s.h.host.clearRequests();
    ASSERT_TRUE(s.mode("关注的航班"));
    ASSERT_TRUE(s.idle());
    // The rows must be exactly the maximum, while the logo requests may be fewer, since all the
    // records share one logo.
    EXPECT_EQ(home->attentFlights().size(), std::size_t(FlightDynamicDataCenter::kMaxAttentFlights));
    EXPECT_LE(s.h.host.requestsTo(hostsim::kFlightStatusLogoFolder + std::string("LY.png")).size(),
              std::size_t(FlightDynamicDataCenter::kMaxAttentFlights));
}

// Turns "08:30" into 8 * 60 + 30 = 510 minutes. The positions are fixed, so the hour must be
// written with two digits.
int clockMinutes(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2)); }

// A day's statuses follow its timetable and the clock: a flight is planned (or delayed) until
// it takes off, under way with the minutes flown until it lands, then landed; the query by number
// tells the same. Instants of one day: before the first takeoff, the first flight half an hour
// out, late in the evening.
TEST(FlightStatusHome, StatusesFollowTheTimetableAndTheClock) {
    const std::string day = "2031-06-15";
    const auto flights = hostsim::sampleFlights("PEK", "SHA", day);
    ASSERT_GE(flights.size(), 3u);
    const int first = clockMinutes(flights[0].takeoff);
    const int duration = clockMinutes(flights[0].arrival) - first;
    // The last instant is 23:50, minute 1430. The first flight must take off at 01:00 or later, or
    // the first instant would fall before midnight and print as no valid time.
    for (const int now : {first - 60, first + 30, 23 * 60 + 50}) {
        char at[32];
        // The offset is written out, so the instant does not depend on the time zone of the
        // machine that runs the test.
        std::snprintf(at, sizeof at, "%sT%02d:%02d+08:00", day.c_str(), now / 60, now % 60);
        SCOPED_TRACE(at);
        StatusHost s;
        ASSERT_TRUE(s.open());
        ASSERT_TRUE(s.chooseCity("fromCityButton", "北京") && s.chooseCity("toCityButton", "上海")) << s.d().dump();
        // The clock is set after the home has opened and the cities are chosen, but before the
        // query, whose statuses are to follow it.
        s.h.clock.setWallNow(*foundation::parseInstant(at));
        ASSERT_TRUE(s.d().tap("查询"));
        s.idle();
        auto list = resultList(s);
        ASSERT_TRUE(list) << s.d().dump();
        std::map<std::string, FlightDynamic> states;
        for (const auto& shown : list->dataArrCopy()) {
            // The statuses are kept by number, so that the queries by number further down can be
            // compared with what the route's list said at the same instant.
            states[shown->flightNo] = *shown;
            for (const auto& f : flights) {
                // The partner's flight is not in the timetable read above, so no entry matches it
                // and its times are not checked.
                if (f.no != shown->flightNo) continue;
                SCOPED_TRACE(f.no + " " + f.takeoff + "-" + f.arrival + " " + shown->flightState);
                if (now < clockMinutes(f.takeoff)) {
                    EXPECT_TRUE(shown->flightState == "计划" || shown->flightState == "延误");
                }
                // An arrival written earlier than its takeoff belongs to the next day. Taking off
                // at 22:30 and landing at 00:40 gives 40 + 1440 = 1480, so at 23:50, minute 1430,
                // the flight has not landed. Comparing the texts works because hours have two
                // digits.
                const int lands = clockMinutes(f.arrival) + (f.arrival < f.takeoff ? 24 * 60 : 0);
                // Landed or diverted is required only an hour after the planned arrival, which
                // leaves room for a late flight.
                if (now >= lands + 60) {
                    EXPECT_TRUE(shown->flightState == "到达" || shown->flightState == "备降");
                }
                // Under way is checked one way only: it may not appear before takeoff. A flight
                // past its takeoff may still be delayed, so the reverse is not asked.
                if (shown->flightState == "起飞") {
                    EXPECT_GE(now, clockMinutes(f.takeoff));
                }
            }
        }
        ASSERT_EQ(states.size(), flights.size() + 1) << "the partner's flight besides";
        // Only the middle instant goes on from here, as the first flight is then known to be 30
        // minutes out.
        if (now != first + 30) continue;
        EXPECT_EQ(states[flights[0].no].flightState, "起飞");
        ASSERT_TRUE(s.d().selectRow(flights[0].no)) << s.d().lastError();
        s.idle();
        auto detail = std::dynamic_pointer_cast<DynamicDetailViewController>(s.top());
        ASSERT_TRUE(detail) << s.d().dump();
        EXPECT_EQ(detail->leftFontLabel()->text(), "已飞行30分钟");
        // Flown and left must add up to the timetable's duration: a flight of 130 minutes would
        // show 30 and 100.
        EXPECT_EQ(detail->rightFontLabel()->text(), "剩余" + std::to_string(duration - 30) + "分钟");
        // The steps back leave the detail and the list, because the queries by number start from
        // the home.
        ASSERT_TRUE(s.d().back());
        ASSERT_TRUE(s.d().back());
        s.idle();
        int compared = 0;
        for (const auto& f : flights) {
            SCOPED_TRACE(f.no);
            ASSERT_TRUE(s.searchNumber(f.no)) << s.d().dump();
            auto byNumber = resultList(s);
            ASSERT_TRUE(byNumber && byNumber->dataArrCopy().size() == 1) << s.d().dump();
            // A generated number may also fly an earlier route, which the number finds first.
            const FlightDynamic& found = *byNumber->dataArrCopy().front();
            // Flights found on another route are passed over, as their status follows other times.
            if (found.flightDepAirport == states[f.no].flightDepAirport) {
                EXPECT_EQ(found.flightState, states[f.no].flightState);
                EXPECT_EQ(found.flightDepTimePlan, states[f.no].flightDepTimePlan);
                ++compared;
            }
            // Each result list is left again before the next number is typed into the home.
            ASSERT_TRUE(s.d().back());
            s.idle();
        }
        // Had all the numbers been found on other routes, nothing would have been compared and the
        // loop would pass without proof.
        EXPECT_GT(compared, 0);
    }
}

TEST(FlightStatusHome, TheFollowedModeShowsTheFollowedFlightsOrItsEmptyRow) {
    StatusHost s;
    auto home = s.open();
    ASSERT_TRUE(home);
    ASSERT_TRUE(s.mode("关注的航班"));
    EXPECT_EQ(home->currentSelected(), 2);
    EXPECT_FALSE(home->attentFlightView()->isHidden());
    EXPECT_TRUE(s.d().find("您还没有关注航班哟！")) << s.d().dump();
    EXPECT_TRUE(s.h.host.requestsTo(hostsim::kFlightStatusBatchPath).empty()) << "nothing followed: nothing asked";

    const auto numbers = s.routeNumbers("北京", "上海");
    // The second number is saved first, against the timetable's order, so that sorting by
    // timetable cannot pass for the order followed.
    FlightDynamicDataCenter::saveAttentFlightString(numbers[1] + "|" + numbers[0] + "|");
    // The saved string changes behind the screen's back. Leaving the mode and entering it again
    // makes the home load the list anew.
    ASSERT_TRUE(s.mode("按航班号查询"));
    ASSERT_TRUE(s.mode("关注的航班"));
    ASSERT_EQ(home->attentFlights().size(), 2u);
    EXPECT_EQ(home->attentFlights()[0]->flightNo, numbers[1]) << "in the order followed";
    EXPECT_TRUE(home->attentFlights()[0]->logo);

    // A followed flight opens its detail; unfollowing the last ones there empties the list.
    for (int i = 0; i < 2; ++i) {
        // Row 0 is tapped both times. The first round unfollows numbers[1], and the list must have
        // moved up on return for the second to reach numbers[0].
        ASSERT_TRUE(s.d().selectRow(home->attentFlightTableView(), 0, 0));
        s.idle();
        auto detail = std::dynamic_pointer_cast<DynamicDetailViewController>(s.top());
        ASSERT_TRUE(detail) << s.d().dump();
        ASSERT_TRUE(s.d().tap("取消关注"));
        ASSERT_TRUE(s.d().back());
        s.idle();
    }
    // The saved string and the list on the screen are checked apart, since either could be emptied
    // without the other.
    EXPECT_EQ(FlightDynamicDataCenter::attentFlightString(), "");
    EXPECT_TRUE(home->attentFlights().empty());
    EXPECT_TRUE(s.d().find("您还没有关注航班哟！"));

    // A refused refresh keeps the list as it was and says why.
    FlightDynamicDataCenter::saveAttentFlightString(numbers[0] + "|");
    // The host now answers the batch without content, although one flight is followed again, so
    // the refresh has something to ask for and fails.
    s.h.host.route("", hostsim::kFlightStatusBatchPath, hostsim::Reply::empty());
    ASSERT_TRUE(s.mode("按城市查询"));
    ASSERT_TRUE(s.mode("关注的航班"));
    EXPECT_EQ(s.takeAlert(), "网络连接异常,请稍后再试!");
    // The list was empty before the refused refresh and stays so, even though the saved string
    // names a flight.
    EXPECT_TRUE(home->attentFlights().empty());
}

} // namespace
