/*
 * Gives the health-tips screens their common endings: requestFailed() stops the indicator and
 * raises an alert with this screen as its delegate, and didDismiss() then pops the screen,
 * whichever button was pressed.
 */
#include "classes/health/HealthyGardenScreen.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/screens/ScreenGone.h"
#include "platform/ui/NavigationController.h"

void HealthyGardenScreen::viewDidDisappear(bool animated) {
    MyNavigationViewController::viewDidDisappear(animated);
    releaseIfGone(*this);
}

void HealthyGardenScreen::didDismiss(ui::AlertView&, int) {
    if (auto nav = navigationController()) nav->pop(true);
}

void HealthyGardenScreen::requestFailed(const std::optional<std::string>& text) {
    ProgressIndicator::hideDialWithView(view());
    // The indicator is already hidden here, so a refusal without text still ends the wait.
    if (!text) return;
    auto alert = std::make_shared<ui::AlertView>(localized("healthy_garden_list_view_01005", "提示"), *text,
                                                 selfAs<HealthyGardenScreen>(),
                                                 localized("healthy_garden_list_view_01006", "确定"));
    alert->show();
}
