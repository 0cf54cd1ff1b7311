#pragma once
// A signed-in traveller with the sample orders on a fake host that sells products for paid
// orders (offers, booking, seats, sub-orders, the seat map and product pages, payment), the
// web views reading the host's pages over HTTP, and the screens on a device with a manual clock.
#include <memory>
#include <string>
#include <utility>

#include "app/HostPageModel.h"
#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "classes/flights/products/IncrementServiceDataCenter.h"
#include "classes/flights/products/IncrementServiceForListDataCenter.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PaymentRoutes.h"
#include "hostsim/protocol/SubOrderRoutes.h"
#include "hostsim/sample/SampleOrders.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageModel.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace productsafter {

inline const std::pair<std::string, std::string> kPair = {"Rq1Ws2Ed3Rf4Tg5Yh6Uj7Ik8", "Rp9Cv8Bn7Mm6Lk5Jh4Gf3Dd2"};
inline constexpr const char* kUser = "U1001";
inline constexpr const char* kKeyPath = "tovane3g/remote/wr/act.wr?action=movieStar";
// The paid round trip of two passengers, products on sale; and a paid order with unpaid products.
inline constexpr const char* kRoundTrip = "A60000007";
inline constexpr const char* kUnpaidProducts = "A60000006";

class ProductsAfterFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host.route("POST", kKeyPath, hostsim::Reply::json(nlohmann::json::array({kPair.first, kPair.second})));
        hostsim::addSampleOrders(store, kUser);
        hostsim::installOrderRoutes(host, store, httptest::testKeys(), kPair);
        payment = hostsim::installPaymentRoutes(host, store);
        subOrders = hostsim::installSubOrderRoutes(host, store, httptest::testKeys());
        hostsim::payThrough(*payment, subOrders);
        resetCentres();
        InternationalUtil::setUserlanguage("zh-Hans");
        auto user = User::sharedInstance();
        user->setUserId(kUser);
        user->setIsLoggedIn(true);
        ui::PageModel::setShared(std::make_shared<HostPageModel>());
    }
    void TearDown() override {
        ui::PageModel::setShared(nullptr);
        resetCentres();
        HostTest::TearDown();
    }
    static void resetCentres() {
        lanyu::testing::dropShared<IncrementServiceDataCenter>();
        lanyu::testing::dropShared<IncrementServiceForListDataCenter>();
        lanyu::testing::dropShared<AirOrderServiceDataCenter>();
    }
    // The sample order's tickets: {orderHeadId, passenger, leg} in the order's own order.
    nlohmann::json tickets(const std::string& orderNo = kRoundTrip) const {
        return store.find(kUser, orderNo).value_or(nlohmann::json::object()).value("tickets", nlohmann::json::array());
    }
    std::string headOf(const std::string& name, int leg, const std::string& orderNo = kRoundTrip) const {
        for (const auto& t : tickets(orderNo))
            if (t.value("displayFamilyName", "") == name && t.value("ticketOrderType", "") == std::to_string(leg))
                return t.value("orderHeadId", "");
        return {};
    }

    hostsim::OrderStore store;
    std::shared_ptr<hostsim::PaymentHost> payment;
    std::shared_ptr<hostsim::SubOrderHost> subOrders;
};

class ProductScreensFixture : public ProductsAfterFixture {
protected:
    void SetUp() override {
        ProductsAfterFixture::SetUp();
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        app.reset();
        ProductsAfterFixture::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    std::string alertMessage() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    // Waits for an alert and answers it with `button`; its message ("" when none came).
    std::string takeAlert(const std::string& button = "确定") {
        d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
        const std::string m = alertMessage();
        if (ui::Application::shared().visibleAlert()) {
            EXPECT_TRUE(d().tapAlertButton(button)) << d().lastError();
        }
        d().settle();
        return m;
    }
    std::size_t requestsOn(const char* path) const { return host.requestsTo(path).size(); }

    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

} // namespace productsafter
