#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognised when the finger lifts after the required number of taps without moving away.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "TapGestureRecognizer"; }
    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int n) { taps_ = n; }
    int numberOfTouchesRequired() const { return touches_; }
    void setNumberOfTouchesRequired(int n) { touches_ = n; }

    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;

private:
    int taps_ = 1;
    int touches_ = 1;
};

} // namespace ui
