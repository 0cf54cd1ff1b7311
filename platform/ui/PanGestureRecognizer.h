#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Begins once the finger has moved 10 points, changes with every move, ends when it lifts.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "PanGestureRecognizer"; }

    Point translationInView(const View* v) const;
    void setTranslation(Point p, const View* v);
    Point velocityInView(const View* v) const;

    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;

private:
    Point base_; // window point the translation is measured from
    Touch previous_;
};

} // namespace ui
