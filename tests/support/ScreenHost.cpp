/*
 * Prepares the surroundings of a screen test and drives them: process-wide state is cleared, a
 * screen is put into a visible window, and the running screens are then worked through the driver.
 */
#include "tests/support/ScreenHost.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/controls/WaitHUD.h"
#include "classes/shell/CircleViewBoard.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "tests/support/SharedState.h"

namespace lanyu::testing {
void resetScreens() {
    lanyu::testing::dropShared<WaitHUD>();
    lanyu::testing::dropShared<CircleViewBoard>();
    sdk::Analytics::reset();
    User::reset();
    ui::Application::tearDown();
}

ScreenHost::ScreenHost(std::shared_ptr<ui::ViewController> root) {
    if (!root) root = std::make_shared<ui::ViewController>();
    window = std::make_shared<ui::Window>();
    nav = std::make_shared<ui::NavigationController>(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    driver.settle();
}

std::string answerAlert(ui::testing::Driver& driver) {
    driver.settle();
    auto alert = ui::Application::shared().visibleAlert();
    if (!alert) return "";
    // Read before the tap, which may take the alert down.
    const auto text = alert->message();
    // A failed tap is recorded without stopping, so the message still comes back.
    EXPECT_TRUE(driver.tapAlertButton(0)) << driver.lastError();
    driver.settle();
    return text;
}

bool waitUntilIdle(ui::testing::Driver& driver, double timeout) {
    driver.settle();
    return driver.waitUntil(
        [&] {
            driver.settle();
            // Both must hold in the same check, as an empty queue alone may leave the indicator
            // up.
            return net::kit::OperationQueue::shared()->operationCount() == 0 && !WaitHUD::shared()->backgroudView();
        },
        timeout);
}

} // namespace lanyu::testing
