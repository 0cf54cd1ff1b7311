#pragma once
// A signed-in traveller against a fake host that issues key pairs and serves the express
// applications (the sample data of two users), with the route network for the form.
#include <memory>
#include <string>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/express/DeliveryDataCenter.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "hostsim/protocol/ExpressRoutes.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/SampleExpresses.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/SharedState.h"

namespace expresstest {

inline constexpr const char* kUser = "U1001";
inline constexpr const char* kShortUser = "U1002";
inline constexpr const char* kKeyPath = "tovane3g/remote/wr/act.wr?action=movieStar";

class ExpressFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternationalUtil::setUserlanguage("zh-Hans");
        hostsim::installRouteNetwork(host);
        express = hostsim::installExpress(host, httptest::testKeys(), protocol);
        hostsim::fillSampleExpresses(*express, kUser, kShortUser);
        lanyu::testing::dropShared<DeliveryDataCenter>();
        lanyu::testing::dropShared<FlightSearchDataCenter>();
        lanyu::testing::dropShared<AirlinesPicker>();
        signIn(kUser);
    }
    void TearDown() override {
        lanyu::testing::dropShared<DeliveryDataCenter>();
        lanyu::testing::dropShared<FlightSearchDataCenter>();
        lanyu::testing::dropShared<AirlinesPicker>();
        HostTest::TearDown();
    }
    static void signIn(const std::string& userId) {
        auto user = User::sharedInstance();
        user->setUserId(userId);
        user->setRealName("张晓岚");
        user->setIsLoggedIn(true);
    }
    std::size_t pairFetches() const { return host.requestsTo(kKeyPath).size(); }
    // The waybill number of the traveller's application `fromNewest` places down the list (0 the
    // newest, the one whose failed status gives a reason); the samples are numbered by their day.
    std::string waybillNo(std::size_t fromNewest) const {
        return express->applications(kUser).at(fromNewest).value("expressNo", "");
    }

    std::shared_ptr<hostsim::ExpressHost> express;
};

} // namespace expresstest
