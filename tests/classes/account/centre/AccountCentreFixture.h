/*
 * Gives each test a fake host with the account services, the language set to Chinese and a user
 * already signed in. The sign-in writes straight into the shared User, without a login request.
 * Coupon and parameter results are shared objects too, so they are dropped both before and after a
 * test.
 */
#pragma once
// A signed-in traveller against a fake host that issues key pairs and serves the account
// services (coupons, parameters, personal information, avatars, the loyalty application).
#include <memory>
#include <string>

#include "classes/account/User.h"
#include "classes/account/coupon/CouponRes.h"
#include "classes/account/coupon/GetCouponData.h"
#include "classes/account/coupon/SysParm.h"
#include "classes/common/InternationalUtil.h"
#include "hostsim/protocol/AccountCentreRoutes.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/SharedState.h"

namespace centretest {

inline constexpr const char* kUser = "U1001";
inline constexpr const char* kNetworkText = "网络连接异常,请稍后再试!";

class AccountCentreFixture : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InternationalUtil::setUserlanguage("zh-Hans");
        // Needs the host that the base SetUp prepares, so it cannot come earlier.
        centre = hostsim::installAccountCentre(host, httptest::testKeys(), protocol);
        lanyu::testing::dropShared<CouponRes>();
        lanyu::testing::dropShared<SysParmRes>();
        signIn();
    }
    void TearDown() override {
        // Dropped before the base class takes the host down, so no later test finds this one's
        // replies.
        lanyu::testing::dropShared<CouponRes>();
        lanyu::testing::dropShared<SysParmRes>();
        HostTest::TearDown();
    }
    static void signIn() {
        auto user = User::sharedInstance();
        user->setUserId(kUser);
        user->setCustId("C2001");
        user->setLoginId("13800138000");
        user->setCustPhoneNo("13800138000");
        user->setRealName("张晓岚");
        user->setCustFamilyName("张");
        user->setCustPersonalName("晓岚");
        user->setRegType(1);
        user->setIsLoggedIn(true);
    }

    std::shared_ptr<hostsim::AccountCentreHost> centre;
};

} // namespace centretest
