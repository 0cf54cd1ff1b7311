#pragma once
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

    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;

private:
    struct Sample {
        double time;
        Point location;
    };
    void record(const Touch& t);

    Point base_; // window point the translation is measured from
    std::vector<Sample> recent_; // the touches of the last moments, oldest first
};

} // namespace ui
