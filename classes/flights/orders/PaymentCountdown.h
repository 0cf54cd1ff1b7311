#pragma once
// The time left to pay an order, shown as the navigation bar's right item (a clock and
// "mm:ss"), with a bubble on the key window explaining the time limit. The count follows the
// wall clock from the order's seconds left, so a late tick never slows it down; the bubble
// fades once by itself after five seconds and a tap on the clock shows or hides it. The owner
// stops it when it leaves for good: a countdown never outlives its screen.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

class PaymentCountdown : public std::enable_shared_from_this<PaymentCountdown> {
public:
    PaymentCountdown();
    ~PaymentCountdown();

    // "%02d:%02d" of whole minutes (not capped) and the remaining seconds.
    static std::string changeCountToTimer(int seconds);
    // The bubble that explains the time limit, not yet on any window.
    static std::shared_ptr<ui::View> makeBubbleView();
    // The clock item (icon and "00:00"); `label` receives the text label the tick updates.
    static std::shared_ptr<ui::View> makeTimerView(std::shared_ptr<ui::Label>& label);

    // Starts (or restarts) the 1-second tick from `remainSeconds` at the present moment.
    void start(int remainSeconds);
    void dropTimer();
    // Ends the tick; the clock keeps its last text.
    void stop();
    bool runs() const { return timer_ != nullptr; }

    // Appearance of the owning screen: the clock becomes the right item and a new bubble lies
    // on the key window, opaque the first time only.
    void appear(ui::NavigationItem& item);
    // The owner is covered or leaves: bubble and right item go.
    void disappear(ui::NavigationItem& item);
    void showOrHiddenBubbleView();

    std::shared_ptr<ui::View> timerView() const { return timerView_; }
    std::shared_ptr<ui::Label> timerLabel() const { return timerLabel_; }
    std::shared_ptr<ui::View> bubbleview() const { return bubbleview_; }
    bool bubbleViewHidden() const { return bubbleViewHidden_; }

private:
    void setBubbleView();

    std::shared_ptr<foundation::Timer> timer_;
    int orginTimeCount_ = 0;
    double startDateSecond_ = 0;
    std::shared_ptr<ui::View> timerView_;
    std::shared_ptr<ui::Label> timerLabel_;
    std::shared_ptr<ui::View> bubbleview_;
    bool isFirstShowBubbleview_ = true;
    bool bubbleViewHidden_ = false;
};
