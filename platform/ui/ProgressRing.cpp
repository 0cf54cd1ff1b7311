/*
 * Derives the shown progress on demand: setProgress() stores start value, end value, start time
 * and duration, and shownProgress() interpolates between them by the clock.
 */
#include "platform/ui/ProgressRing.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Animation.h"

namespace ui {

namespace {
double clockSeconds() { return foundation::toSeconds(foundation::Clock::current().now().time_since_epoch()); }
} // namespace

ProgressRing::ProgressRing(Rect frame) : View(frame) { setBackgroundColor(Color::clear()); }

void ProgressRing::setProgress(double p, bool animated) {
    // NaN would pass through std::clamp, whose comparisons with it are false.
    if (std::isnan(p)) p = 0;
    p = std::clamp(p, 0.0, 1.0);
    // Read before progress_ and the timing change, so an interrupted move goes on from where it
    // stands: 0 to 1, cut off after 0.15 s, restarts from 0.5.
    from_ = shownProgress();
    progress_ = p;
    duration_ = animated ? kAnimationDuration : 0;
    startedAt_ = clockSeconds();
    // The move counts as running work until it ends, so a settled screen shows the end value.
    if (animated) Animation::schedule(kAnimationDuration, [] {});
    setNeedsDisplay();
}

double ProgressRing::shownProgress() const {
    if (duration_ <= 0) return progress_;
    double t = (clockSeconds() - startedAt_) / duration_;
    if (t >= 1) return progress_;
    return from_ + (progress_ - from_) * std::max(0.0, t);
}

std::string ProgressRing::visibleText() const {
    return std::to_string(static_cast<int>(std::lround(shownProgress() * 100))) + "%";
}

} // namespace ui
