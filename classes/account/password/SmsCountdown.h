#pragma once
// The wait after an SMS code was sent, shown on the send button: disabled, titled with the
// seconds left ("59 秒", "59 s" in English) counted on the wall clock from the send time, and
// enabled again with its idle title once more than 60 whole seconds have passed. One per send
// button; the timer holds the countdown weakly and stops with it, so a closed screen's
// countdown never runs on.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"

class SmsCountdown : public std::enable_shared_from_this<SmsCountdown> {
public:
    static constexpr std::int64_t kStartValue = 60;

    SmsCountdown(std::weak_ptr<ui::Button> button, std::string idleTitle);
    ~SmsCountdown();

    // Seconds since 1970 on the clock in force.
    static double now();
    // Starts the repeating one-second timer from `startTime` (seconds since 1970).
    void start(double startTime);
    void tick();
    void stop();
    bool isRunning() const;
    // A send button of the account forms (blue, rounded, white 13-point title).
    static std::shared_ptr<ui::Button> sendButton(ui::Rect frame, const std::string& title);
    // The disabled title for the seconds left, in the interface language.
    static std::string title(std::int64_t remaining);

private:
    std::weak_ptr<ui::Button> button_;
    std::string idleTitle_;
    double startTime_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
};
