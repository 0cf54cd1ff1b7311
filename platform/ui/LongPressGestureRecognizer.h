#pragma once
#include <memory>

#include "platform/ui/GestureRecognizer.h"

namespace foundation {
class Cancelable;
}

namespace ui {

// Begins when the finger has stayed down for the minimum duration (on the clock) without
// moving away; changes with moves, ends when the finger lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    std::string className() const override { return "LongPressGestureRecognizer"; }
    double minimumPressDuration() const { return minimum_; }
    void setMinimumPressDuration(double s) { minimum_ = s; }
    double allowableMovement() const { return allowable_; }
    void setAllowableMovement(double m) { allowable_ = m; }

    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;
    void reset() override;

private:
    void cancelTimer();
    double minimum_ = 0.5;
    double allowable_ = 10;
    std::shared_ptr<foundation::Cancelable> timer_;
};

} // namespace ui
