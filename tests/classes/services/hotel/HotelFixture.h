/*
 * Gives each hotel test a fresh fake host with sample orders, a signed-in user and no hotel list
 * left over from the test before.
 */
#pragma once
// A signed-in traveller against a fake host that serves the hotel site with six sample orders.
#include <memory>
#include <string>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/services/hotel/HotelListResult.h"
#include "hostsim/protocol/HotelRoutes.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/SharedState.h"

namespace hoteltest {

inline constexpr const char* kUser = "U2001";

class HotelFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The language outlives a test, and one that changed it may have stopped before setting it
        // back.
        InternationalUtil::setUserlanguage("zh-Hans");
        hotel = hostsim::installHotel(host);
        // The orders are filled in under the same id that signIn() uses below.
        hostsim::fillSampleHotelOrders(*hotel, kUser);
        lanyu::testing::dropShared<HotelListResult>();
        signIn(kUser);
    }
    void TearDown() override {
        lanyu::testing::dropShared<HotelListResult>();
        HostTest::TearDown();
    }
    static void signIn(const std::string& userId) {
        auto user = User::sharedInstance();
        user->setUserId(userId);
        user->setLoginId("13800138000");
        user->setRealName("张晓岚");
        user->setIsLoggedIn(true);
    }
    hostsim::Request lastRequest(const std::string& path) const {
        // Without a request to the path the result is a default Request, so a check on its fields
        // fails instead of reading past an empty list.
        auto all = host.requestsTo(path);
        return all.empty() ? hostsim::Request{} : all.back();
    }

    std::shared_ptr<hostsim::HotelHost> hotel;
};

} // namespace hoteltest
