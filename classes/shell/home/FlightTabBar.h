#pragma once
// The flight tab bar: flight query, flight status, special fares and, in simplified Chinese
// only, the airport guide, behind the base screen's back button. The home screen's flight
// button and flight links open it; the opener says what its back button does.
#include <functional>
#include <memory>

namespace ui {
class TabBarController;
class ViewController;
} // namespace ui

class FlightTabBar {
public:
    // Wide: the base screen's back button (52 x 20, its picture inset to the left); Narrow: the
    // picture alone, 12 x 20, as the links of the flight screens build it.
    enum class BackButton { Wide, Narrow };

    // `query` becomes the first tab (a fresh query screen when null). The navigation bar of
    // the stack the container is pushed on must be shown by the caller.
    static std::shared_ptr<ui::TabBarController> create(std::shared_ptr<ui::ViewController> query,
                                                        std::function<void()> onBack,
                                                        BackButton backButton = BackButton::Wide);
};
