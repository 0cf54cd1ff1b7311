#pragma once
// What the features see of the shell's own screens, so that none of them includes the shell:
// the flight tab bar they open over a query screen (special fares, flight status) and the test
// that finds the home screen in a navigation stack (the taxi home backs out to it). The shell
// registers both at start-up; until then no tab bar opens and no screen is the home. Main
// thread only.
#include <functional>
#include <memory>

namespace ui {
class TabBarController;
class ViewController;
} // namespace ui

class ShellScreens {
public:
    // `query` becomes the first tab (a fresh query screen when null); `onBack` is the tab bar's
    // back button: Wide, the base screen's; Narrow, its picture alone.
    enum class BackButton { Wide, Narrow };
    using FlightTabBarMaker = std::function<std::shared_ptr<ui::TabBarController>(
        std::shared_ptr<ui::ViewController> query, std::function<void()> onBack, BackButton backButton)>;
    using HomeTest = std::function<bool(const ui::ViewController&)>;

    static void setFlightTabBarMaker(FlightTabBarMaker maker);
    static void setHomeTest(HomeTest test);

    // Null while the shell has registered no maker.
    static std::shared_ptr<ui::TabBarController> flightTabBar(std::shared_ptr<ui::ViewController> query,
                                                              std::function<void()> onBack,
                                                              BackButton backButton = BackButton::Wide);
    static bool isHome(const ui::ViewController& screen);
};
