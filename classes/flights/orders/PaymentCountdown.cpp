/*
 * Keeps the payment clock and its bubble in step with the wall clock. start() records the seconds
 * left and the moment, and each tick of dropTimer() works out the rest from those two until it
 * reaches zero and stops the timer. appear() and disappear() only attach and detach the views, so
 * the count goes on while the owner is covered. The object must be held by a shared_ptr before
 * start(), since the callbacks take a weak reference to it.
 */
#include "classes/flights/orders/PaymentCountdown.h"

#include <cstdio>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace {
double paymentCountdownWallSeconds() {
    return foundation::toSeconds(foundation::Clock::current().wallNow().time_since_epoch());
}
} // namespace

PaymentCountdown::PaymentCountdown() { timerView_ = makeTimerView(timerLabel_); }

std::shared_ptr<ui::View> PaymentCountdown::makeTimerView(std::shared_ptr<ui::Label>& label) {
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 73, 25));
    view->setBackgroundColor(ui::Color::clear());
    auto clock = std::make_shared<ui::ImageView>(ui::Rect(3, 3, 17, 17));
    clock->setImage(ui::Image::named("Order_Clock.png"));
    view->addSubview(clock);
    label = std::make_shared<ui::Label>(ui::Rect(23, 0, 60, 21));
    label->setTextColor(ui::Color::white(1));
    label->setFont(ui::Font::named("HelveticaNeue-Thin", 20));
    label->setText("00:00");
    view->addSubview(label);
    return view;
}

// The key window holds the bubble too, so it would stay on screen if it were not removed here.
PaymentCountdown::~PaymentCountdown() {
    if (timer_) timer_->invalidate();
    if (bubbleview_) bubbleview_->removeFromSuperview();
}

// Gives "02:05" for 125 seconds and "90:00" for 5400, as minutes do not roll over into hours.
std::string PaymentCountdown::changeCountToTimer(int seconds) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

// weak_from_this() is still empty inside the constructor, which is why the tap area waits until
// here. The clock view starts with two subviews, icon and label; a third means the tap area is
// there, so a restart adds no second one.
void PaymentCountdown::start(int remainSeconds) {
    // The tap area holds the countdown weakly, so it is added once the owner shares it.
    if (timerView_->subviews().size() < 3) {
        auto tapArea = std::make_shared<ui::Button>(ui::Rect(0, 0, 75, 30));
        tapArea->setAccessibilityIdentifier("orderCountdown");
        tapArea->addAction(ui::TouchUpInside,
                           ifAlive(weak_from_this(), [](PaymentCountdown& c, ui::Control&) { c.showOrHiddenBubbleView(); }));
        timerView_->addSubview(tapArea);
    }
    // The old timer is invalidated first, or a restart would leave two of them ticking.
    if (timer_) timer_->invalidate();
    timer_ = foundation::Timer::scheduled(1.0, true, ifAlive(weak_from_this(), &PaymentCountdown::dropTimer));
    orginTimeCount_ = remainSeconds;
    startDateSecond_ = paymentCountdownWallSeconds();
    // The time left shows at once, not only from the first tick.
    timerLabel_->setText(changeCountToTimer(remainSeconds > 0 ? remainSeconds : 0));
}

// With 90 seconds at the start and 30.7 elapsed, the cast drops the fraction and 60 are left,
// shown as "01:00".
void PaymentCountdown::dropTimer() {
    const int elapsed = static_cast<int>(paymentCountdownWallSeconds() - startDateSecond_);
    const int left = orginTimeCount_ - elapsed;
    if (left >= 1) {
        timerLabel_->setText(changeCountToTimer(left));
        // The fade needs a bubble still visible after five seconds. Its completion sets
        // bubbleViewHidden_, so a bubble the user opens later is not faded again.
        if (!bubbleViewHidden_ && elapsed >= 5 && bubbleview_ && bubbleview_->alpha() != 0) {
            auto bubble = bubbleview_;
            ui::Animation::animate(
                1.0, [bubble] { bubble->setAlpha(0); },
                ifAlive(weak_from_this(), [](PaymentCountdown& c, bool) { c.bubbleViewHidden_ = true; }));
        }
        return;
    }
    // At zero the tick ends and the bubble vanishes at once, without a fade.
    timerLabel_->setText("00:00");
    stop();
    if (bubbleview_) bubbleview_->setAlpha(0);
}

void PaymentCountdown::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

// The Japanese text gets three lines and a taller label that starts higher in the same picture;
// other languages get two lines.
std::shared_ptr<ui::View> PaymentCountdown::makeBubbleView() {
    auto bubble = std::make_shared<ui::View>(ui::Rect(155, 50, 161, 55));
    auto image = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 161, 55));
    image->setImage(ui::Image::named("Order_Bubble.png"));
    bubble->addSubview(image);
    const bool japanese = InternationalUtil::userLanguageforHttp() == "ja_JP";
    auto label = std::make_shared<ui::Label>(japanese ? ui::Rect(7, 3, 155, 56) : ui::Rect(7, 10, 155, 42));
    label->setNumberOfLines(japanese ? 3 : 2);
    label->setTextColor(ui::Color::white(1));
    label->setFont(ui::Font::system(12));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(localized("trip_flights_controller_normal_order_OrderDisplayVC_01001",
                             "请在30分钟内完成支付，超时将自动释放已选座位"));
    bubble->addSubview(label);
    return bubble;
}

void PaymentCountdown::setBubbleView() {
    if (bubbleview_) bubbleview_->removeFromSuperview();
    bubbleview_ = makeBubbleView();
    if (auto window = ui::Application::shared().keyWindow()) {
        window->addSubview(bubbleview_);
        window->bringSubviewToFront(bubbleview_);
    }
}

// setBubbleView() replaces any earlier bubble, so the opacity must be set after it. Later
// appearances start with a transparent bubble that a tap can bring back.
void PaymentCountdown::appear(ui::NavigationItem& item) {
    item.setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(timerView_));
    setBubbleView();
    bubbleview_->setAlpha(isFirstShowBubbleview_ ? 1 : 0);
    isFirstShowBubbleview_ = false;
}

// Dropping the pointer makes ticks and taps skip the bubble until the next appear().
void PaymentCountdown::disappear(ui::NavigationItem& item) {
    if (bubbleview_) bubbleview_->removeFromSuperview();
    bubbleview_.reset();
    item.setRightBarButtonItem(nullptr);
}

void PaymentCountdown::showOrHiddenBubbleView() {
    if (!bubbleview_) return;
    bubbleview_->setAlpha(bubbleview_->alpha() != 0 ? 0 : 1);
}
