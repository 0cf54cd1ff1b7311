/*
 * Lets callers obtain the flight tab bar and recognise the home screen through two registered
 * functions, each kept in a function-local static that is created on first use.
 */
#include "classes/screens/ShellScreens.h"

#include "platform/ui/TabBarController.h"

namespace {
ShellScreens::FlightTabBarMaker& tabBarMaker() {
    static ShellScreens::FlightTabBarMaker maker;
    return maker;
}
ShellScreens::HomeTest& homeTest() {
    static ShellScreens::HomeTest test;
    return test;
}
} // namespace

void ShellScreens::setFlightTabBarMaker(FlightTabBarMaker maker) { tabBarMaker() = std::move(maker); }

void ShellScreens::setHomeTest(HomeTest test) { homeTest() = std::move(test); }

std::shared_ptr<ui::TabBarController> ShellScreens::flightTabBar(std::shared_ptr<ui::ViewController> query,
                                                                 std::function<void()> onBack, BackButton backButton) {
    const auto& maker = tabBarMaker();
    // Without a registered maker the result is null, so callers must check it before showing the
    // screen.
    return maker ? maker(std::move(query), std::move(onBack), backButton) : nullptr;
}

bool ShellScreens::isHome(const ui::ViewController& screen) {
    const auto& test = homeTest();
    // Until a test is registered, no screen counts as home.
    return test && test(screen);
}
