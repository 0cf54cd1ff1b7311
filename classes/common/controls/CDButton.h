#pragma once
// A small clock-and-digits button counting down (the time left to pay an order, for instance).
// It starts paused; each tick takes the interval off the time left and shows it, and once the
// time has run out the button hides itself.
#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace foundation {
class Timer;
}

class CDButton : public ui::Button {
public:
    // A paused countdown of `checkingTime` seconds, ticking every `refreshTime` seconds.
    static std::shared_ptr<CDButton> initWithCheckingTime(int checkingTime, int refreshTime);
    explicit CDButton(ui::Rect frame = {}) : ui::Button(frame) {}
    ~CDButton() override;
    std::string className() const override { return "CDButton"; }

    void start(); // ticks at once, then every interval
    void stop();  // pauses; the time left is kept
    std::string intToSting(int seconds);
    void scrollTimer();

    int checkingTime() const { return checkingTime_; }
    void setCheckingTime(int s) { checkingTime_ = s; }
    int perTimeRefresh() const { return perTimeRefresh_; }
    void setPerTimeRefresh(int s) { perTimeRefresh_ = s; }
    std::shared_ptr<foundation::Timer> checkTimer() const { return checkTimer_; }
    std::shared_ptr<ui::ImageView> timeImg() const { return timeImg_; }
    std::shared_ptr<ui::Label> textLab() const { return textLab_; }
    const std::string& showStr() const { return showStr_; }

private:
    int checkingTime_ = 0;
    int perTimeRefresh_ = 1;
    std::shared_ptr<foundation::Timer> checkTimer_;
    std::shared_ptr<ui::ImageView> timeImg_;
    std::shared_ptr<ui::Label> textLab_;
    std::string showStr_;
};
