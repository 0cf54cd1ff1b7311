#pragma once
// What the two health-tips screens share: a failed request ends the wait and shows its text in
// an alert whose dismissal closes the screen (a refusal without text shows nothing), and a
// screen gone by any way (also the home button) takes its requests and indicator with it.
#include <optional>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"

class HealthyGardenScreen : public MyNavigationViewController, public ui::AlertViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;

    void viewDidDisappear(bool animated) override;
    void didDismiss(ui::AlertView& alert, int index) override;

protected:
    void requestFailed(const std::optional<std::string>& text);
};
