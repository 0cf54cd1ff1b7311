/*
 * Paints one filled arc in the current colour on a clear background; setting a colour asks for a
 * redraw, and without a colour nothing is painted.
 */
#include "classes/common/controls/ZQCircleView.h"

#include <algorithm>
#include <numbers>

namespace {
const ui::Color kEnabled = ui::Color::rgb(255, 254, 250);
const ui::Color kDisabled = ui::Color::rgb(193, 193, 193);
} // namespace

ZQCircleView::ZQCircleView(ui::Rect frame) : ui::View(frame) { setInitInfo(); }

void ZQCircleView::setInitInfo() {
    setBackgroundColor(ui::Color::clear());
    circleColor_ = kEnabled;
}

void ZQCircleView::setCircleColor(std::optional<ui::Color> c) {
    circleColor_ = c;
    setNeedsDisplay();
}

void ZQCircleView::setCircleEnable(bool enable) { setCircleColor(enable ? kEnabled : kDisabled); }

void ZQCircleView::draw(ui::GraphicsContext& ctx, ui::Rect) {
    if (!circleColor_) return;
    const ui::Rect b = bounds();
    ctx.setFillColor(*circleColor_);
    // The larger side sets the radius: a 10 by 6 view gets radius 5, so the circle overruns its
    // height by 2 at top and bottom.
    ctx.addArc(b.center(), std::max(b.width(), b.height()) / 2, 0, 2 * std::numbers::pi, true);
    ctx.fillPath();
}
