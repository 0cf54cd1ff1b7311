#include "classes/shell/ControllerUtil.h"

#include <exception>
#include <functional>

#include "classes/account/LoginViewController.h"
#include "classes/account/MyAcountViewController.h"
#include "classes/account/MyCouponMainViewController.h"
#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/services/hotel/HotelOrderListViewController.h"
#include "classes/flights/watch/BespeakMainViewController.h"
#include "platform/ui/NavigationController.h"

namespace {

using Target = std::shared_ptr<ui::ViewController>;

// The gate itself: the target when signed in, else the login screen carrying the target and
// the caller to call back.
void openThroughGate(const ControllerUtil::Caller& caller, const std::function<Target()>& makeTarget,
                     const std::function<void(ui::ViewController&)>& signedIn = {},
                     const std::function<void(LoginViewController&)>& signedOut = {}) {
    Target target;
    try {
        target = makeTarget();
        auto nav = caller ? caller->navigationController() : nullptr;
        if (!nav) throw std::runtime_error("no navigation stack to open the screen on");
        if (User::sharedInstance()->isLoggedIn()) {
            if (signedIn) signedIn(*target);
            nav->push(target, true);
            return;
        }
        auto login = std::make_shared<LoginViewController>("LoginViewController");
        if (signedOut) signedOut(*login);
        login->setLoginViewCallbackDelegate(std::dynamic_pointer_cast<LoginViewCallbackDelegate>(caller));
        login->setObject(target);
        nav->push(login, true);
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
        if (auto holder = target ? target->navigationController() : nullptr) holder->pop(true);
    }
}

template <class Screen>
std::function<Target()> make(const char* nib, std::function<void(Screen&)> dress = {}) {
    return [nib, dress] {
        auto screen = std::make_shared<Screen>(nib);
        if (dress) dress(*screen);
        return screen;
    };
}

} // namespace

void ControllerUtil::toMyAcountController(const Caller& caller) {
    openThroughGate(caller, make<MyAcountViewController>("MyAcountViewController"), {},
                    [](LoginViewController& login) { login.setIsHeadLogoClick("Y"); });
}

void ControllerUtil::toMyAcountControllerReturnMA(const Caller& caller) {
    openThroughGate(caller, make<MyAcountViewController>("MyAcountViewController"));
}

void ControllerUtil::toOrderListController(const Caller& caller) {
    openThroughGate(caller, make<AirOrderListViewController>("AirOrderListViewController"),
                    [](ui::ViewController& list) { static_cast<AirOrderListViewController&>(list).setIfRefresh(false); });
}

void ControllerUtil::toHotelOrderListController(const Caller& caller) {
    openThroughGate(caller, make<HotelOrderListViewController>("HotelOrderListViewController"));
}

void ControllerUtil::toMyCouponListController(const Caller& caller) {
    openThroughGate(caller, make<MyCouponMainViewController>("MyCouponMainViewController", [](auto& s) {
                        s.setTitle(localized("trip_coupon_controller_010011", "我的优惠券"));
                    }));
}

void ControllerUtil::toMybookListController(const Caller& caller, const std::string&, const std::string&) {
    openThroughGate(caller, make<BespeakMainViewController>("BespeakMainViewController", [](auto& s) {
                        s.setTitle(localized("trip_bespeak_controller_010012", "预约机票"));
                    }));
}
