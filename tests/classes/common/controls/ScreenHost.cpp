/*
 * Puts a test's root controller into a navigation controller inside a key window, and resets the
 * shared HUD, board, analytics, user and application state before and after tests.
 */
#include "tests/classes/common/controls/ScreenHost.h"

#include <filesystem>

#include "classes/account/User.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/shell/CircleViewBoard.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "tests/support/TestHooks.h"

namespace lanyu::testing {
namespace {
void resetAll() {
    WaitHUD::resetForTests();
    CircleViewBoard::resetForTests();
    sdk::Analytics::reset();
    User::reset();
    ui::Application::resetForTests();
}

// Initialising this constant runs the lambda for its side effect, so linking this file in is what
// registers the hooks.
const bool registered = [] {
    addHook(HookTime::BeforeTest, resetAll);
    addHook(HookTime::AfterTest, resetAll);
    return true;
}();
} // namespace

ScreenHost::ScreenHost(std::shared_ptr<ui::ViewController> root) {
    // A null root becomes a plain controller.
    if (!root) root = std::make_shared<ui::ViewController>();
    window = std::make_shared<ui::Window>();
    nav = std::make_shared<ui::NavigationController>(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    driver.settle();
}

} // namespace lanyu::testing
