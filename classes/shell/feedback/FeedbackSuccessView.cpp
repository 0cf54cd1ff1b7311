/*
 * Covers the feedback screen while an opinion is sent, then thanks the traveller and pops the
 * screen. The owner creates the view, calls build() and sets the controller; the outcome then
 * leads to changeTitleLabToSuccess() or hiddenView(). After the thanks, a timer and a full-size
 * button both lead to success(), where closed_ lets one of them through.
 */
#include "classes/shell/feedback/FeedbackSuccessView.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/shell/feedback/FeedbackViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
std::string feedbackSendingText() { return localized("trip_Setting_controller_06001", "反馈提交中..."); }
} // namespace

FeedbackSuccessView::FeedbackSuccessView(ui::Rect frame) : ui::View(frame) {}

// A timer still waiting is cancelled along with the view it was to close.
FeedbackSuccessView::~FeedbackSuccessView() {
    if (closing_) closing_->cancel();
}

void FeedbackSuccessView::build() {
    const ui::Rect f = frame();
    setBackgroundColor(ui::Color::white(0, 0.5));
    // On a 320 x 480 frame the box is 300 wide and 60 high from y = 200, so its middle, 230, lies
    // 10 points above the screen's.
    auto box = std::make_shared<ui::View>(ui::Rect(10, f.height() / 2 - 40, f.width() - 20, 60));
    box->setBackgroundColor(ui::Color{0.9, 0.9, 0.9, 0.9});
    addSubview(box);
    titleLab_ = std::make_shared<ui::Label>(ui::Rect(0, 20, box->frame().width(), 20));
    titleLab_->setTextColor(ui::Color::black());
    titleLab_->setTextAlignment(ui::TextAlignment::Center);
    titleLab_->setBackgroundColor(ui::Color::clear());
    titleLab_->setText(feedbackSendingText());
    box->addSubview(titleLab_);
    // Covers the whole view and is added after the box, so a tap anywhere counts. It stays hidden
    // while sending, as a tap then must not close the screen.
    hiddenBtn_ = std::make_shared<ui::Button>(ui::Rect(0, 0, f.width(), f.height()));
    hiddenBtn_->setBackgroundColor(ui::Color::clear());
    hiddenBtn_->setAccessibilityIdentifier("feedbackOverlay");
    hiddenBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<FeedbackSuccessView>(),
                                                     &FeedbackSuccessView::success));
    hiddenBtn_->setHidden(true);
    addSubview(hiddenBtn_);
}

void FeedbackSuccessView::changeTitleLabToSuccess() {
    setHidden(false);
    hiddenBtn_->setHidden(false);
    titleLab_->setText(localized("trip_Setting_controller_06002", "提交成功，感谢您的支持！"));
    // At most one timer runs: a repeated call drops the earlier one and starts the delay anew.
    if (closing_) closing_->cancel();
    closing_ = foundation::Dispatch::after(
        kCloseDelay, ifAlive(selfAs<FeedbackSuccessView>(), &FeedbackSuccessView::success));
}

void FeedbackSuccessView::hiddenView() {
    setHidden(true);
    hiddenBtn_->setHidden(true);
    // Puts the sending text back, so the overlay does not reappear with the thanks.
    titleLab_->setText(feedbackSendingText());
}

void FeedbackSuccessView::success() {
    // The timer and a tap both close the screen; only the first may pop.
    if (closed_) return;
    closed_ = true;
    if (closing_) closing_->cancel();
    // The controller is held weakly, because it owns this overlay; if it is gone there is nothing
    // to pop.
    auto screen = feedbackViewController();
    if (!screen) return;
    if (auto nav = screen->navigationController()) nav->pop(true);
}
