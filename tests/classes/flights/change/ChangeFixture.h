#pragma once
// A signed-in traveller whose sample orders the fake host serves, with its flight changes and
// payment; the change data centre fresh for each test. Flights to change to come from the
// host's timetable.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classes/flights/change/FlightChangeDataCenter.h"
#include "hostsim/protocol/FlightChangeRoutes.h"
#include "hostsim/protocol/PaymentRoutes.h"
#include "hostsim/protocol/SubOrderRoutes.h"
#include "hostsim/sample/SampleTimetable.h"
#include "tests/classes/flights/orders/OrdersFixture.h"
#include "tests/support/SharedState.h"

namespace changetest {

// The paid round trip of two passengers whose flights may change, and the order with an
// unpaid change application.
inline constexpr const char* kRoundTrip = "A60000007";
inline constexpr const char* kUnpaidChange = "A60000005";

class ChangeFixture : public orderstest::OrdersFixture {
protected:
    void SetUp() override {
        OrdersFixture::SetUp();
        change = hostsim::installFlightChangeRoutes(host, store);
        payment = hostsim::installPaymentRoutes(host, store);
        lanyu::testing::dropShared<FlightChangeDataCenter>();
    }
    void TearDown() override {
        lanyu::testing::dropShared<FlightChangeDataCenter>();
        OrdersFixture::TearDown();
    }
    // The order-head ids of an order's tickets on a leg (1 outbound, 2 return), passenger order.
    std::vector<std::string> headIds(const std::string& orderNo, const std::string& leg) const {
        std::vector<std::string> out;
        const auto order = store.find(orderstest::kUser, orderNo);
        for (const auto& t : order->at("tickets"))
            if (t.value("ticketOrderType", "") == leg) out.push_back(t.value("orderHeadId", ""));
        return out;
    }
    std::string goDate(const std::string& orderNo) const {
        return store.find(orderstest::kUser, orderNo)->at("tickets").front().value("oriDate", "");
    }
    // The timetable's flights of a route and day that a change may move to: on sale, with seats.
    static std::vector<hostsim::SampleFlight> offered(const std::string& from, const std::string& to, const std::string& date) {
        std::vector<hostsim::SampleFlight> out;
        for (const auto& f : hostsim::sampleFlights(from, to, date))
            if (f.cheapest() && hostsim::sampleOnSale(f.date, f.takeoff)) out.push_back(f);
        return out;
    }
    // The first of them that the order's tickets on a leg may change to, `days` after their own
    // day.
    hostsim::SampleFlight newFlight(const std::string& orderNo, const std::string& leg, int days) const {
        const auto order = store.find(orderstest::kUser, orderNo);
        for (const auto& t : order->at("tickets"))
            if (t.value("ticketOrderType", "") == leg)
                for (const auto& f : offered(t.value("originCityCode", ""), t.value("destCityCode", ""),
                                             hostsim::sampleAddDays(t.value("oriDate", ""), days)))
                    return f;
        ADD_FAILURE() << "no flight to change to";
        return {};
    }
    // The pair moving a ticket to a flight.
    static std::string pairOf(const std::string& headId, const hostsim::SampleFlight& to, const std::string& leg) {
        return headId + "," + to.no + "-" + to.date + "," + leg;
    }
    // Seat 12A (￥30) bought and paid after booking for a ticket, as the product pages do it.
    void holdSeat(const std::string& headId) {
        hostsim::SubOrderHost products(store, httptest::testKeys(), [] { return std::string("http://127.0.0.1/"); });
        hostsim::Request booking;
        booking.form = {{"userId", orderstest::kUser},
                        {"bookList", nlohmann::json::array({{{"orderHeadId", headId},
                                                             {"xprodList", nlohmann::json::array({{{"xprodId", "301"},
                                                                                                   {"addInfo", "3021"}}})}}})
                                         .dump()}};
        const auto booked = nlohmann::json::parse(products.book(booking).body);
        ASSERT_TRUE(products.pay(orderstest::kUser, booked["bookSubProdBatchDto"]["subOrderId"].get<std::string>()));
    }

    std::shared_ptr<hostsim::FlightChangeHost> change;
    std::shared_ptr<hostsim::PaymentHost> payment;
};

} // namespace changetest
