/*
 * Counts down on a repeating run-loop timer and shows the time left as digits beside a clock
 * picture. The timer is created once, and start and stop only move its fire date, so the remaining
 * time survives a pause. These methods and scrollTimer need an object made by
 * initWithCheckingTime, which creates the timer and the label they use.
 */
#include "classes/common/controls/CDButton.h"

#include <chrono>
#include <cstdio>

#include "classes/common/IfAlive.h"
#include "platform/foundation/RunLoop.h"

namespace {
// A paused timer waits for a date that never comes.
foundation::TimePoint distantFuture() {
    return foundation::Clock::current().now() + std::chrono::hours(24 * 365 * 100);
}
} // namespace

std::shared_ptr<CDButton> CDButton::initWithCheckingTime(int checkingTime, int refreshTime) {
    auto b = std::make_shared<CDButton>(ui::Rect(0, 0, 80, 30));
    b->setExclusiveTouch(true);
    b->setBackgroundColor(ui::Color::clear());
    b->checkingTime_ = checkingTime;
    b->perTimeRefresh_ = refreshTime;

    b->timeImg_ = std::make_shared<ui::ImageView>(ui::Rect(9, 7, 16, 16));
    b->timeImg_->setImage(ui::Image::named("Order_Clock.png"));
    b->addSubview(b->timeImg_);

    b->textLab_ = std::make_shared<ui::Label>(ui::Rect(28, 2, 52, 26));
    b->textLab_->setTextColor(ui::Color::white());
    b->textLab_->setBackgroundColor(ui::Color::clear());
    b->textLab_->setFont(ui::Font::named("HelveticaNeue-Thin", 20));
    b->addSubview(b->textLab_);

    // The callback gets a weak handle; a shared one would let the timer keep the button alive, and
    // the destructor that ends the timer would not run.
    std::weak_ptr<CDButton> weak = b;
    b->checkTimer_ = foundation::Timer::scheduled(refreshTime, true, ifAlive(weak, &CDButton::scrollTimer));
    b->checkTimer_->setFireDate(distantFuture());
    return b;
}

CDButton::~CDButton() {
    // A button made through the constructor alone has no timer.
    if (checkTimer_) checkTimer_->invalidate();
}

void CDButton::start() {
    // Due now: the loop's next turn ticks, then the timer keeps its interval from there.
    checkTimer_->setFireDate(foundation::Clock::current().now());
}

void CDButton::stop() { checkTimer_->setFireDate(distantFuture()); }

void CDButton::scrollTimer() {
    // The step is taken before the check, so zero is still shown: with 10 seconds and a step of 5
    // the ticks show 00:05 and 00:00, and the third, at -5, hides the button.
    checkingTime_ -= perTimeRefresh_;
    if (checkingTime_ < 0) {
        setHidden(true);
        return;
    }
    textLab_->setText(intToSting(checkingTime_));
}

std::string CDButton::intToSting(int s) {
    char text[32];
    // Hours appear from 3600 on: 3599 gives "59:59" and 3725 gives "01:02:05".
    if (s < 3600) std::snprintf(text, sizeof text, "%.2i:%.2i", s / 60, s % 60);
    else std::snprintf(text, sizeof text, "%.2i:%.2i:%.2i", s / 3600, (s / 60) % 60, s % 60);
    showStr_ = text;
    return showStr_;
}
