/*
 * Cancels a screen's requests and hides its loading indicator once it has left the navigation
 * stack.
 */
#include "classes/screens/ScreenGone.h"

#include <algorithm>

#include "classes/common/controls/ProgressIndicator.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/NavigationController.h"

void releaseIfGone(MyNavigationViewController& screen) {
    if (auto nav = screen.navigationController()) {
        const auto& stack = nav->viewControllers();
        // Still in the stack means merely covered by another screen, so its requests go on.
        if (std::any_of(stack.begin(), stack.end(), [&](const auto& vc) { return vc.get() == &screen; })) return;
    }
    screen.cancalHttp();
    ProgressIndicator::hideDialWithView(screen.view());
}
