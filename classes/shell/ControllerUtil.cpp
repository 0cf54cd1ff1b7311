/*
 * Opens a target by handing LoginGate the caller and a maker for the screen, or by calling the
 * target class's own openThroughLoginGate. No state is kept here. A maker names its class as text
 * and may carry a closure that prepares the new screen.
 */
#include "classes/shell/ControllerUtil.h"

#include "classes/account/LoginGate.h"
#include "classes/account/LoginViewController.h"
#include "classes/account/MyAcountViewController.h"
#include "classes/account/MyCouponMainViewController.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/watch/BespeakMainViewController.h"
#include "classes/services/hotel/HotelOrderListViewController.h"

void ControllerUtil::toMyAcountController(const Caller& caller) {
    // The last closure works on the login screen, not on the target, so it matters only when the
    // gate has to ask for a login.
    LoginGate::open(caller, LoginGate::make<MyAcountViewController>("MyAcountViewController"), {},
                    [](LoginViewController& login) { login.setIsHeadLogoClick("Y"); });
}

void ControllerUtil::toMyAcountControllerReturnMA(const Caller& caller) {
    LoginGate::open(caller, LoginGate::make<MyAcountViewController>("MyAcountViewController"));
}

void ControllerUtil::toOrderListController(const Caller& caller) { AirOrderListViewController::openThroughLoginGate(caller); }

void ControllerUtil::toHotelOrderListController(const Caller& caller) {
    LoginGate::open(caller, LoginGate::make<HotelOrderListViewController>("HotelOrderListViewController"));
}

void ControllerUtil::toMyCouponListController(const Caller& caller) { MyCouponMainViewController::openThroughLoginGate(caller); }

void ControllerUtil::toMybookListController(const Caller& caller, const std::string&, const std::string&) {
    // The title is set by the maker's closure, on the target screen itself.
    LoginGate::open(caller, LoginGate::make<BespeakMainViewController>("BespeakMainViewController", [](auto& s) {
                        s.setTitle(localized("trip_bespeak_controller_010012", "预约机票"));
                    }));
}
