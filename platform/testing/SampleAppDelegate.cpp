/*
 * Puts the sample screen at the root of a navigation controller, which it needs to push its
 * detail, and holds the window in window_.
 */
#include "platform/testing/SampleAppDelegate.h"

#include "platform/testing/SampleScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace ui::testing {

bool SampleAppDelegate::didFinishLaunching(Application&, const nlohmann::json&) {
    window_ = std::make_shared<Window>();
    auto nav = std::make_shared<NavigationController>(std::make_shared<SampleScreen>());
    window_->setRootViewController(nav);
    window_->makeKeyAndVisible();
    return true;
}

} // namespace ui::testing
