#pragma once
// Flight changes on the fake host, over the order store: the flights a ticket may change to on
// a date (the search's flights of the ticket's route that day, from the same timetable, still
// on sale and with seats), an order's unpaid application, the calculation (one application per
// user and set of pairs, so calculating again gives the same id), the submission, the answer to
// a seat conflict, the terms page and the change seat page. A ticket changes once, before its
// flight leaves and while no refund of it is asked for; a refusal names the rule that closed
// it, and the terms page states them with the fee. A change that would have a
// passenger's outbound flight land after the return leaves (or the return leave first) is
// refused, by the calculation and, should the trip have moved since, by the submission. A
// submission lists what the changed tickets hold: a seat bought is a conflict ("(12A)", marked
// "N") to settle first, a meal a line that it goes with the flight; with nothing to settle the
// first submission asks for payment. Once each seat is settled (a seat picked on the seat page,
// or left to chance by the seat answer) the next submission asks for payment and the order shows
// the unpaid change, which the sample gateway then pays: each such passenger then sits in the
// seat settled, or in one allotted at random, the seat bought still listed and paid. A conflict
// settles only to a seat the seat page offers and no other ticket holds on the new flight (the
// page shows those held as taken); the submission checks them again as they start waiting for
// the payment, and one taken since is to be chosen again. A ticket is not moved to a flight its
// document already flies on in another ticket, by the calculation nor by the payment. A request
// reaches only its own user's tickets. The fixtures give the other replies a real host sends
// (refusals, conflicts, success).
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/sample/SampleOrders.h"

namespace hostsim {

class FakeHost;
class OrderStore;
struct Request;

class FlightChangeHost {
public:
    static constexpr const char* kFlightListPath = "tovane3g/remote/ws/flightChangeService.ws?action=queryChangeFlightList";
    static constexpr const char* kSchemesPath = "tovane3g/remote/ws/flightChangeService.ws?action=queryFlightChangeSchemes";
    static constexpr const char* kCalcPath = "tovane3g/remote/ws/flightChangeService.ws?action=queryFlightChangeSchemeCalc";
    static constexpr const char* kSubmitPath = "tovane3g/remote/ws/flightChangeService.ws?action=submitFlightChangeScheme";
    static constexpr const char* kReselectSeatPath = "tovane3g/remote/ws/flightChangeService.ws?action=queryReselectSeat";
    static constexpr const char* kRulesPath = "tovane3g/remote/ws/orderService.ws?action=checkFlightChangeRules";
    static constexpr const char* kTermsPath = "remote/notice.do?action=cabinDescription1";
    // The change seat page's path on the mobile web root (the client's deployment value
    // "flightChangeSeatPagePath" names the same).
    static constexpr const char* kSeatPagePath = "m/flightChange/reXuanZuo.html";
    // The change fee of one passenger's leg, yuan.
    static constexpr double kLegFee = kSampleChangeFee;

    explicit FlightChangeHost(OrderStore& store);

    Reply flightList(const Request& r);
    Reply schemes(const Request& r);
    Reply calc(const Request& r);
    Reply submit(const Request& r);
    Reply reselectSeat(const Request& r);
    Reply rules(const Request& r);
    Reply seatPage(const Request& r);

    // The seat recorded for a passenger leg's change ("" for chance), if any.
    std::string seatOf(const std::string& flightBgAppHeadId) const;

    // Submission replies as a host sends them (each with "statusCode" "Y").
    static nlohmann::json refusedFixture(const std::string& errorCode);  // "N", "2"
    static nlohmann::json conflictFixture(nlohmann::json scheme);        // "N", "1"
    static nlohmann::json payFixture(nlohmann::json scheme);             // "payFlag" "1"
    static nlohmann::json successFixture(nlohmann::json scheme);         // accepted, nothing to pay
    static nlohmann::json failedFixture(const std::string& failedOrderHeadId, nlohmann::json scheme);
    // A one-passenger scheme on the outbound leg, its total "￥27.0"; `services` its conflicts.
    static nlohmann::json sampleScheme(const std::string& appId, nlohmann::json services = nlohmann::json::array());

private:
    struct Application {
        std::string userId, orderNo, pairs, orderType;
        nlohmann::json scheme;
        std::vector<std::string> conflicts; // the legs whose seat must be settled
        nlohmann::json pending;     // what paying it does to the order's tickets
        int submissions = 0;
        bool conflicting(const std::string& headId) const {
            return !headId.empty() && std::find(conflicts.begin(), conflicts.end(), headId) != conflicts.end();
        }
    };
    // A seat conflict of an application: the ticket it moves and the flight and day it moves to.
    struct Conflict {
        const Application* app;
        std::string appId, headId, flightNo, date;
    };
    // The user's conflict of that id (under the lock); none for another.
    std::optional<Conflict> conflictOf(const std::string& userId, const std::string& id) const;
    // Why `seat` does not settle the conflict: the seat page does not offer it, another ticket
    // holds it on the new flight (paid or waiting for a payment), or another conflict of the
    // application on that flight settled on it. Null when it does (under the lock).
    const HostText* seatRefused(const Conflict& conflict, const std::string& seat) const;
    // Whether the ticket's document holds a live ticket on that flight already.
    bool documentFlying(const nlohmann::json& ticket, const std::string& flightNo, const std::string& date) const;
    // The ticket of the user with this order-head id, with its order's number.
    std::optional<std::pair<nlohmann::json, std::string>> ticket(const std::string& userId,
                                                                 const std::string& orderHeadId) const;

    OrderStore& store_;
    mutable std::mutex mutex_;
    std::map<std::string, Application> applications_; // by id
    std::map<std::string, std::string> seats_;         // flightBgAppHeadId -> seat
    int nextApp_ = 1;
};

std::shared_ptr<FlightChangeHost> installFlightChangeRoutes(FakeHost& host, OrderStore& store);

} // namespace hostsim
