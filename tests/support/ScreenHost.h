#pragma once
// A device for screen and control tests: a fresh application with a key window whose root is a
// navigation stack, a manual clock, and the process-wide overlays (loading indicator, floating
// board, analytics) reset before and after each test.
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/testing/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace lanyu::testing {

// Resets the overlays, the analytics, the traveller and the application (run around every test).
void resetScreens();

// Runs the screens until no request is queued and no loading indicator is up; false when that
// does not happen within the timeout (seconds of the clock in force).
bool waitUntilIdle(ui::testing::Driver& driver, double timeout = 10);

// The message of the alert on top, answered with its first button; "" when none shows.
std::string answerAlert(ui::testing::Driver& driver);

class ScreenHost {
public:
    // `root` is the navigation stack's first screen (a plain screen when none is given).
    explicit ScreenHost(std::shared_ptr<ui::ViewController> root = nullptr);

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    ui::testing::Driver driver;
};

} // namespace lanyu::testing
