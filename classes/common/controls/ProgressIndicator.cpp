/*
 * Each call queues a block on the main queue and only that block touches WaitHUD, so a caller
 * can't count on the change being visible on return. No count of shows is kept here: one hide
 * sends one dismiss, however many shows came before it.
 */
#include "classes/common/controls/ProgressIndicator.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/WaitHUD.h"
#include "platform/foundation/Dispatch.h"

std::string ProgressIndicator::loadingText() { return localized("common_components_loading_01000", "正在加载..."); }

void ProgressIndicator::showDialWithView(const ViewPtr&) {
    foundation::Dispatch::mainAsync([] { WaitHUD::show(loadingText()); });
}

void ProgressIndicator::showDial(const ViewPtr& view) { showDialWithView(view); }

void ProgressIndicator::showDialWithView(const ViewPtr& view, double) { showDialWithView(view); }

void ProgressIndicator::showDialWithView(const ViewPtr&, const std::string& labelTxt) {
    // Captured by value, since the block may run after the caller's string is gone.
    foundation::Dispatch::mainAsync([labelTxt] { WaitHUD::show(labelTxt); });
}

void ProgressIndicator::showDialWithWindow(const std::shared_ptr<ui::Window>&) {
    foundation::Dispatch::mainAsync([] { WaitHUD::showDialWithWindow(loadingText()); });
}

void ProgressIndicator::hideDialWithView(const ViewPtr&) {
    foundation::Dispatch::mainAsync([] { WaitHUD::dismiss(); });
}

void ProgressIndicator::hideDial(const ViewPtr& view) { hideDialWithView(view); }
