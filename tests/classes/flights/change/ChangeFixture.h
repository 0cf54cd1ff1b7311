#pragma once
// A signed-in traveller whose sample orders the fake host serves, with its flight changes and
// payment; the change data centre fresh for each test.
#include <string>
#include <vector>

#include "classes/flights/change/FlightChangeDataCenter.h"
#include "hostsim/protocol/FlightChangeRoutes.h"
#include "hostsim/protocol/PaymentRoutes.h"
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

    std::shared_ptr<hostsim::FlightChangeHost> change;
    std::shared_ptr<hostsim::PaymentHost> payment;
};

} // namespace changetest
