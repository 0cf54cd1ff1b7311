/*
 * Carries an alert from show through the application's queue to its dismissal. queued_ holds from
 * show and visible_ from presentNow, both until dismissal, and they turn repeated calls into
 * no-ops.
 */
#include "platform/ui/Alert.h"

#include "platform/ui/Application.h"

namespace ui {

int Alert::addButton(const std::string& title) {
    buttons_.push_back(title);
    return static_cast<int>(buttons_.size()) - 1;
}

std::string Alert::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttons_[static_cast<std::size_t>(index)];
}

int Alert::indexOfButton(const std::string& title) const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttons_[static_cast<std::size_t>(i)] == title) return i;
    return -1;
}

void Alert::show() {
    if (queued_) return;
    queued_ = true;
    Application::shared().enqueueAlert(selfAs<Alert>());
}

void Alert::presentNow() {
    if (visible_) return;
    // Holds a reference, so the alert outlives a delegate that lets go of it during the calls.
    auto keep = selfAs<Alert>();
    visible_ = true;
    notifyWillPresent();
    notifyDidPresent();
}

void Alert::tapButton(int index) {
    if (!visible_) return;
    auto keep = selfAs<Alert>();
    notifyClicked(index);
    dismissWithClickedButtonIndex(index, true);
}

void Alert::dismissWithClickedButtonIndex(int index, bool) {
    if (!queued_) return;
    auto keep = selfAs<Alert>();
    bool wasVisible = visible_;
    // An alert dismissed while still waiting in the queue leaves without any delegate call.
    if (wasVisible) notifyWillDismiss(index);
    visible_ = false;
    queued_ = false;
    if (wasVisible) notifyDidDismiss(index);
    // Leaving the queue shows the next one.
    Application::shared().removeAlert(this);
}

} // namespace ui
