#pragma once
// A circular progress ring: a track circle and an arc from the top, clockwise, over the share
// given by the progress (0..1, held in range). An animated change moves the shown arc over its
// duration on the clock; the model value is the end value at once, as with other animations.
#include <optional>

#include "platform/ui/View.h"

namespace ui {

class ProgressRing : public View {
public:
    static constexpr double kAnimationDuration = 0.3;

    explicit ProgressRing(Rect frame = {});
    std::string className() const override { return "ProgressRing"; }

    double progress() const { return progress_; }
    void setProgress(double p, bool animated = false);
    // The arc drawn now: moves towards progress() while an animated change runs.
    double shownProgress() const;
    Color trackColor() const { return track_; }
    void setTrackColor(Color c) { track_ = c; }
    Color progressColor() const { return arc_; }
    void setProgressColor(Color c) { arc_ = c; }
    std::string visibleText() const override;

private:
    double progress_ = 0;
    double from_ = 0;
    double startedAt_ = 0;
    double duration_ = 0;
    Color track_ = Color::clear();
    Color arc_ = Color::white(1);
};

} // namespace ui
