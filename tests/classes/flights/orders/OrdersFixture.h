#pragma once
// A signed-in traveller against a fake host that serves the sample orders under a fixed key pair.
#include <string>
#include <utility>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "hostsim/protocol/FlightChangeRoutes.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/sample/SampleOrders.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/SharedState.h"

namespace orderstest {

inline const std::pair<std::string, std::string> kPair = {"Rq1Ws2Ed3Rf4Tg5Yh6Uj7Ik8", "Rp9Cv8Bn7Mm6Lk5Jh4Gf3Dd2"};
inline constexpr const char* kUser = "U1001";
inline constexpr const char* kKeyPath = "tovane3g/remote/wr/act.wr?action=movieStar";

class OrdersFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host.route("POST", kKeyPath, hostsim::Reply::json(nlohmann::json::array({kPair.first, kPair.second})));
        hostsim::addSampleOrders(store, kUser);
        orders = hostsim::installOrderRoutes(host, store, httptest::testKeys(), kPair);
        hostsim::installFlightChangeRoutes(host, store); // the order detail opens the change screens
        lanyu::testing::dropShared<AirOrderServiceDataCenter>();
        InternationalUtil::setUserlanguage("zh-Hans");
        auto user = User::sharedInstance();
        user->setUserId(kUser);
        user->setIsLoggedIn(true);
    }
    void TearDown() override {
        lanyu::testing::dropShared<AirOrderServiceDataCenter>();
        HostTest::TearDown();
    }
    // What the host received on a path, the fields sealed under the field key opened.
    std::string opened(const std::string& sealed) const {
        return hostsim::HostCipher(httptest::testKeys()).decryptField(sealed).value_or("<sealed?>");
    }

    hostsim::OrderStore store;
    std::shared_ptr<hostsim::OrderHost> orders;
};

} // namespace orderstest
