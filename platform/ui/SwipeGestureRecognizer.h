#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace ui {

enum SwipeDirection { SwipeRight = 1, SwipeLeft = 2, SwipeUp = 4, SwipeDown = 8 };

// Recognised when the finger travels far enough, mostly along one of the allowed directions.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "SwipeGestureRecognizer"; }
    int direction() const { return direction_; }
    void setDirection(int mask) { direction_ = mask; }

    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;

private:
    bool matches(const Touch& t) const;
    int direction_ = SwipeRight;
};

} // namespace ui
