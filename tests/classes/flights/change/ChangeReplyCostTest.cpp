// What reading and showing a long change reply costs the device: the bytes the main thread asks
// of the heap for the reply beyond what it asks for the same reply refused (received and parsed
// alike, read no further), against what a bare parse of the body asks. A reply is read where it
// lies; only what a screen keeps is copied, and kept once.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "classes/flights/change/FlightChangeCalshController.h"
#include "classes/flights/change/FlightChangeInfoController.h"
#include "classes/flights/change/FlightChangeSchemeController.h"
#include "platform/net/kit/OperationQueue.h"
#include "tests/classes/flights/change/ChangeScreensFixture.h"
#include "tests/support/HeapAsked.h"

namespace {
using nlohmann::json;
using hostsim::FlightChangeHost;
using hostsim::Reply;
using lanyu::testing::heapAskedBy;
using PairLists = FlightChangeQueryToController::PairLists;

// Long enough that the bytes of the reply's texts outweigh everything else the work asks.
const std::string kLong(16384, 'x');
constexpr int kCount = 16;

class ChangeReplyCostTest : public changetest::ChangeScreensFixture {
protected:
    // The bytes a bare parse of the reply asks.
    static double parseCost(const json& reply) {
        const std::string body = reply.dump();
        return static_cast<double>(heapAskedBy([&] { ASSERT_FALSE(json::parse(body).is_discarded()); }));
    }
    // The bytes `work` asks with the reply served on the path, less those with it refused.
    double readingCost(const char* path, json reply, const std::function<void()>& work) {
        json refused = reply;
        refused["statusCode"] = "N";
        refused["statusDescription"] = ""; // refused quietly: no alert to count
        // Counted where the host answers: reading the count asks nothing of the heap, however
        // often a busy machine makes the wait below look.
        auto answered = std::make_shared<std::atomic<int>>(0);
        const auto serve = [&](const json& body) {
            host.route("POST", path, [answered, r = Reply::json(body)](const hostsim::Request&) {
                ++*answered;
                return r;
            });
        };
        // Each round ends once its reply has been handled, so that none is read in the next:
        // the host has answered its request and the queue holds no operation (one's handlers run
        // where it finishes). A screen may send the request after a step in the background, when
        // the queue is empty for a moment. A round that does not end stops the test rather than
        // measure the next one wrong.
        const auto round = [&] {
            const int before = answered->load();
            work();
            ASSERT_TRUE(d().waitUntil(
                [&] {
                    d().settle();
                    return answered->load() > before && net::kit::OperationQueue::shared()->operationCount() == 0;
                },
                lanyu::testing::kFarPastAnyLoad))
                << path << "\n" << d().dump();
            ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump();
        };
        serve(refused);
        round(); // the first request sets up what later ones reuse
        const auto base = static_cast<double>(heapAskedBy(round));
        serve(reply);
        return static_cast<double>(heapAskedBy(round)) - base;
    }
    // An application whose items each carry two long unread fields, with these conflict entries.
    static json scheme(json services) {
        json s = FlightChangeHost::sampleScheme("FC9", std::move(services));
        json item = s["flightChangeSchemeItems"][0];
        item["remark"] = kLong + kLong;
        s["flightChangeSchemeItems"] = json::array();
        for (int i = 0; i < kCount; ++i) s["flightChangeSchemeItems"].push_back(item);
        return s;
    }
};

TEST_F(ChangeReplyCostTest, TheChangeableFlightsAreReadWithoutCopyingTheReply) {
    json flights = json::array();
    for (int i = 0; i < kCount; ++i)
        flights.push_back({{"segHeadId", std::to_string(i)}, {"flightNo", "LY1301"},
                           {"oriTimeLocal", "2027-01-02 08:00:00"}, {"remark", kLong}});
    const json reply = {{"statusCode", "Y"}, {"fulfillChangeRulesFlightDTOs", flights}};
    std::size_t read = 0;
    const double asked = readingCost(FlightChangeHost::kFlightListPath, reply, [&] {
        FlightChangeDataCenter::queryChangeFlight(
            {"1"}, "2027-01-02", [&](std::vector<FulfillChangeRulesFlightDTO> got) { read = got.size(); }, {});
        idle();
    });
    EXPECT_EQ(read, static_cast<std::size_t>(kCount));
    const double parse = parseCost(reply);
    EXPECT_LT(asked, 0.5 * parse) << asked << " bytes asked, " << parse << " by a bare parse";
}

// The existing application's items carry a long id the screen keeps but does not show, and a long
// unread field: the id is kept once, the rest is not copied.
TEST_F(ChangeReplyCostTest, TheExistingApplicationKeepsItsItemsOnce) {
    json s = scheme(json::array());
    for (auto& item : s["flightChangeSchemeItems"]) {
        item["secondFlightBgAppHeadId"] = kLong;
        item["remark"] = kLong;
    }
    const json reply = {{"statusCode", "Y"}, {"flightChangeSchemes", json::array({s})}};
    std::shared_ptr<FlightChangeInfoController> info;
    const double asked = readingCost(FlightChangeHost::kSchemesPath, reply, [&] {
        app->nav->popToRoot(false);
        info = std::make_shared<FlightChangeInfoController>("FlightChangeInfoController");
        info->setOrderNo(changetest::kUnpaidChange);
        info->setFromButtonType(FlightChangeInfoController::kPayMode);
        push(info);
    });
    EXPECT_EQ(info->showDataArray().size(), static_cast<std::size_t>(kCount));
    // The ids kept: half the reply's long texts.
    const double parse = parseCost(reply);
    EXPECT_LT(asked, 0.75 * parse) << asked << " bytes asked, " << parse << " by a bare parse";
}

// Conflicts come back with the application, each entry long: the screen that shows them keeps
// the entries once, whichever screen the submission left from.
TEST_F(ChangeReplyCostTest, ConflictsAreKeptOnceBySubmittingScreens) {
    json services = json::array();
    for (int i = 0; i < 4; ++i) services.push_back({{"description", "座位 LY1307 (3C)"}, {"showFlag", "N"}, {"note", kLong}});
    const json reply = FlightChangeHost::conflictFixture(scheme(services));
    struct Case {
        const char* name;
        std::function<std::shared_ptr<FlightChangeSubmitController>()> open;
    };
    const Case cases[] = {
        {"the scheme screen",
         [&] {
             auto scheme = std::make_shared<FlightChangeSchemeController>("FlightChangeSchemeController");
             const auto to = newFlight(changetest::kRoundTrip, "1", 1);
             scheme->setFlightBgPairList(std::make_shared<PairLists>(
                 PairLists{{{pairOf(headIds(changetest::kRoundTrip, "1")[0], to, "1")}, {}}}));
             return std::shared_ptr<FlightChangeSubmitController>(scheme);
         }},
        {"the conflict screen",
         [&] {
             auto calsh = std::make_shared<FlightChangeCalshController>("FlightChangeCalshController");
             calsh->setFcsDto(FlightChangeSchemeDTO::fromJson(FlightChangeHost::sampleScheme("FC9"), true));
             calsh->setFcsca({{"1,LY1307-20270110,1"}, "", "", "", "1"});
             calsh->initShowData();
             return std::shared_ptr<FlightChangeSubmitController>(calsh);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FlightChangeSubmitController> screen;
        const double asked = readingCost(FlightChangeHost::kSubmitPath, reply, [&] {
            app->nav->popToRoot(false);
            idle();
            screen = c.open();
            push(screen);
            ASSERT_TRUE(d().tap(screen->checkButton()));
            ASSERT_TRUE(d().tap(screen->nextButton()));
            idle();
        });
        auto calsh = topAs<FlightChangeCalshController>();
        ASSERT_TRUE(calsh) << d().dump();
        ASSERT_TRUE(calsh->fcsDto());
        EXPECT_EQ(calsh->fcsDto()->flightChangeSchemeItems.size(), static_cast<std::size_t>(kCount));
        // The entries kept once: two thirds of the reply's long texts.
        const double parse = parseCost(reply);
        EXPECT_LT(asked, 1.0 * parse) << asked << " bytes asked, " << parse << " by a bare parse";
    }
}

} // namespace
