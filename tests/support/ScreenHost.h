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

// How long a test waits at most, in real seconds, for what it needs (a reply handled, a screen
// shown): far past what any step takes with every CPU busy several times over. A wait ends the
// moment its condition holds; the bound only turns a hang into a failure, well inside the test
// program's own time limit.
inline constexpr double kFarPastAnyLoad = 300;

// Runs the screens until no request is queued and no loading indicator is up; false when that
// does not happen within the timeout (real seconds).
bool waitUntilIdle(ui::testing::Driver& driver, double timeout = kFarPastAnyLoad);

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
