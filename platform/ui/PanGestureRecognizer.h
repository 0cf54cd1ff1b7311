#pragma once
#include <functional>
#include <vector>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Begins once the finger has moved 10 points, changes with every move, ends when it lifts.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "PanGestureRecognizer"; }

    Point translationInView(const View* v) const;
    void setTranslation(Point p, const View* v);
    // The finger's velocity in points per second over its last moves, from the touches' times;
    // zero when no time passed between them.
    Point velocityInView(const View* v) const;
    // Asked once the finger has moved far enough, with the move so far: false fails the pan, so
    // that a recogniser further along (a row's swipe) can take the move.
    void setBeginFilter(std::function<bool(double dx, double dy)> f) { beginFilter_ = std::move(f); }

    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;

private:
    std::function<bool(double, double)> beginFilter_;
    struct Sample {
        double time;
        Point location;
    };
    void record(const Touch& t);

    Point base_; // window point the translation is measured from
    std::vector<Sample> recent_; // the touches of the last moments, oldest first
};

} // namespace ui
