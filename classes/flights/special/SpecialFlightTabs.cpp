/*
 * Opens the flight query inside its own tab bar with the link's values, and leaves it again to the
 * root of the stack. The query is put into jump mode and given its values before the tab bar is
 * built around it.
 */
#include "classes/flights/special/SpecialFlightTabs.h"

#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/search/FlightQueryViewController.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/screens/ShellScreens.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

void SpecialFlightTabs::open(const std::shared_ptr<MyNavigationViewController>& screen, const nlohmann::json& jump) {
    auto query = std::make_shared<FlightQueryViewController>("FlightQueryViewController");
    query->setIsJumpMode(true);
    query->setJumpParamDict(jump);
    // The back action holds the screen weakly, so the tab bar does not keep it alive; once the
    // screen is gone, the action does nothing.
    std::weak_ptr<MyNavigationViewController> weak = screen;
    auto tabBar = ShellScreens::flightTabBar(
        query,
        [weak] {
            if (auto s = weak.lock()) flightBack(*s);
        },
        ShellScreens::BackButton::Narrow);
    if (!tabBar) return;
    if (auto nav = screen->navigationController()) {
        nav->setNavigationBarHidden(false);
        nav->push(tabBar, true);
    }
}

void SpecialFlightTabs::flightBack(MyNavigationViewController& screen) {
    auto nav = screen.navigationController();
    // Without this test, a call made while another screen is on top would throw the traveller back
    // to the root.
    if (!nav || !std::dynamic_pointer_cast<ui::TabBarController>(nav->topViewController())) return;
    ProgressIndicator::hideDialWithView(screen.view());
    screen.view()->endEditing(true);
    screen.cancelHttpForTabBarView();
    nav->popToRoot(true);
}
