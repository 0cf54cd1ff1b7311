// The home screen's side of the user centre: every number the drawer hands over opens its
// screen on the home stack (through the login gate where the screen needs a traveller), and
// the drawer is closed afterwards whatever the number was.
#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/account/plumera/PlumeraAskForViewController.h"
#include "classes/account/plumera/PlumeraCenterViewController.h"
#include "classes/account/register/RegisterViewController.h"
#include "classes/account/register/TWRegisterViewController.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/express/ExpressDeliveryViewController.h"
#include "classes/health/HealthyGardenListViewController.h"
#include "classes/shell/ControllerUtil.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/settings/SettingViewController.h"
#include "platform/ui/NavigationController.h"

// The numbers are a contract with UserCenterViewController: its rows carry -2 and 0 to 6, its
// avatar and name buttons send -1, its register button 20 and its Plumera button 100. A new row
// there needs a case with the same number here.
void HomeViewController::doActionFromUserCenterByNo(int no) {
    auto self = selfAs<HomeViewController>();
    switch (no) {
    case -2: ControllerUtil::toMyAcountControllerReturnMA(self); break;
    case -1: ControllerUtil::toMyAcountController(self); break;
    case 0: ControllerUtil::toOrderListController(self); break;
    case 1: ControllerUtil::toHotelOrderListController(self); break;
    case 2: ControllerUtil::toMyCouponListController(self); break;
    case 3: ControllerUtil::toMybookListController(self, {}, {}); break;
    case 4:
        // A new scan starts the web login from its first step.
        time_ = 0;
        openQRCode();
        break;
    case 5: toSettingView(nullptr); break;
    case 6: toHealthyGarden(nullptr); break;
    case 7: toExpressDelivery(); break;
    case 20: registerBtnClick(nullptr); break;
    case 100: registerPlumeraBtnClick(nullptr); break;
    case 101: clickPlumeraBtn(nullptr); break;
    default: break;
    }
    // Every case must leave the switch by break, not return, or the drawer would stay open over
    // the new screen.
    closeUserCenter();
}

void HomeViewController::toSettingView(ui::View* /*sender*/) {
    // Outside a navigation stack there is nowhere to push, so the tap opens nothing.
    if (auto nav = navigationController()) nav->push(std::make_shared<SettingViewController>("SettingViewController"), true);
}

void HomeViewController::toHealthyGarden(ui::View* /*sender*/) {
    if (auto nav = navigationController()) nav->push(std::make_shared<HealthyGardenListViewController>(), true);
}

// The express screen is created in both cases. A logged-in user gets it at once; otherwise it is
// handed to the login screen, together with this controller as the callback delegate, and the
// login screen is pushed in its place.
void HomeViewController::toExpressDelivery() {
    auto express = std::make_shared<ExpressDeliveryViewController>("ExpressDeliveryViewController");
    if (User::sharedInstance()->isLoggedIn()) {
        pushAndCloseUserCenter(express);
        return;
    }
    auto login = std::make_shared<LoginViewController>("LoginViewController");
    login->setLoginViewCallbackDelegate(selfAs<HomeViewController>());
    login->setObject(std::static_pointer_cast<ui::ViewController>(express));
    login->setTitle(localized("trip_custCenter_login_01000", "登 录"));
    pushAndCloseUserCenter(login);
}

// Only the exact language "zh-Hans" gets RegisterViewController; every other one, traditional
// Chinese included, gets TWRegisterViewController.
void HomeViewController::registerBtnClick(ui::View* /*sender*/) {
    auto nav = navigationController();
    if (!nav) return;
    if (InternationalUtil::userLanguage() == "zh-Hans")
        nav->push(std::make_shared<RegisterViewController>(), true);
    else
        nav->push(std::make_shared<TWRegisterViewController>(), true);
}

// Reached by number 100, which the drawer sends from its offer to apply, shown when the user's
// ffpStatus is none of "0", "1" and "2".
void HomeViewController::registerPlumeraBtnClick(ui::View* /*sender*/) {
    if (auto nav = navigationController())
        nav->push(std::make_shared<PlumeraAskForViewController>("PlumeraAskForViewController"), true);
}

void HomeViewController::clickPlumeraBtn(ui::View* /*sender*/) {
    auto centre = std::make_shared<PlumeraCenterViewController>("PlumeraCenterViewController");
    // Set before the push, so the screen already has its address when its view loads.
    centre->setUrlString(Url::appendToMWebRootUrl("point/point.ws?action=showPointMenu"));
    if (auto nav = navigationController()) nav->push(centre, true);
}
