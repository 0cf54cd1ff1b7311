/*
 * Counts a wait down on a button, redoing the sum from the clock at each tick so that a late tick
 * shows the right number. start() ends any earlier run first, and tick() ends the run itself when
 * the time is up or the button is gone. Only the titles and the final enabling are done here, so
 * the caller disables the button.
 */
#include "classes/account/password/SmsCountdown.h"

#include <chrono>

#include "classes/common/InternationalUtil.h"
#include "platform/foundation/Clock.h"

SmsCountdown::SmsCountdown(std::weak_ptr<ui::Button> button, std::string idleTitle)
    : button_(std::move(button)), idleTitle_(std::move(idleTitle)) {}

SmsCountdown::~SmsCountdown() { stop(); }

double SmsCountdown::now() {
    using namespace std::chrono;
    return duration<double>(foundation::Clock::current().wallNow().time_since_epoch()).count();
}

void SmsCountdown::start(double startTime) {
    stop();
    startTime_ = startTime;
    // The object must be owned by a shared_ptr: otherwise this pointer is empty and the ticks do
    // nothing.
    std::weak_ptr<SmsCountdown> weak = weak_from_this();
    timer_ = foundation::Timer::scheduled(1.0, true, [weak] {
        if (auto self = weak.lock()) self->tick();
    });
}

void SmsCountdown::tick() {
    auto button = button_.lock();
    // The cast drops the fraction: 1.2 seconds in gives 59, 60.9 gives 0, and 61 gives -1, which
    // ends the run.
    const auto remaining = kStartValue - static_cast<std::int64_t>(now() - startTime_);
    if (remaining < 0 || !button) {
        if (button) {
            button->setTitle(idleTitle_, ui::StateNormal);
            button->setTitle(idleTitle_, ui::StateDisabled);
            button->setEnabled(true);
        }
        stop();
        return;
    }
    button->setTitle(title(remaining), ui::StateDisabled);
}

void SmsCountdown::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

bool SmsCountdown::isRunning() const { return timer_ && timer_->isValid(); }

std::shared_ptr<ui::Button> SmsCountdown::sendButton(ui::Rect frame, const std::string& title) {
    auto b = std::make_shared<ui::Button>(frame);
    b->setBackgroundImage(ui::Image::named("btnBlueBg.png"));
    b->layer().setCornerRadius(5);
    b->setTitleColor(ui::Color::white());
    b->titleLabel()->setFont(ui::Font::system(13));
    b->setTitle(title);
    b->setExclusiveTouch(true);
    return b;
}

std::string SmsCountdown::title(std::int64_t remaining) {
    if (InternationalUtil::userLanguage() == "en") return std::to_string(remaining) + " s";
    return std::to_string(remaining) + " " + localized("trip_custCenter_password_01042", "秒");
}
