/*
 * Paints a rounded panel out of thick strokes instead of a filled path. The colour handed to the
 * setter is kept aside while the view's own background turns clear; draw then makes the kept
 * colour the stroke colour and lays bands and corner arcs side by side until the shape is covered.
 */
#include "classes/common/controls/RoundUIView.h"

#include <numbers>

RoundUIView::RoundUIView(ui::Rect frame, int readius) : ui::View(frame), readius_(readius) {}

// An absent colour is kept as such and draws as clear. The base view has to stay clear, or its
// square background would show in the corners. The kept colour is used in draw alone, hence the
// request for a redraw.
void RoundUIView::setBackgroundColor(std::optional<ui::Color> c) {
    roundBackgroundColor_ = c;
    ui::View::setBackgroundColor(ui::Color::clear());
    setNeedsDisplay();
}

void RoundUIView::draw(ui::GraphicsContext& ctx, ui::Rect rect) {
    // The default replaces a radius of 0 for good: after the first draw readius() returns 12.
    if (readius_ == 0) readius_ = kDefaultRadius;
    ctx.setStrokeColor(roundBackgroundColor_.value_or(ui::Color::clear()));
    MyContextStrokeCorners(ctx, rect);
}

// With h 44 and r 12, the middle band is 20 thick and covers y 12 to 32 over the full width; the
// two 12-thick strips cover 0 to 12 and 32 to 44 between the corners. The sums presume a rect more
// than 2r high.
void RoundUIView::MyContextStrokeCorners(ui::GraphicsContext& ctx, ui::Rect rect) const {
    const double r = readius_, x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double pi = std::numbers::pi;
    ctx.setLineWidth(h - 2 * r);
    ctx.moveTo({x, y + h / 2});
    ctx.lineTo({x + w, y + h / 2});
    ctx.strokePath();

    ctx.setLineWidth(r);
    ctx.moveTo({x + r, y + r / 2});
    ctx.lineTo({x + w - r, y + r / 2});
    ctx.strokePath();
    ctx.moveTo({x + r, y + h - r / 2});
    ctx.lineTo({x + w - r, y + h - r / 2});
    ctx.strokePath();
    // An arc of radius r / 2 stroked r thick reaches from its centre out to r, so it paints a
    // solid half disc that rounds the corner.
    for (ui::Point c : {ui::Point{x + r, y + r}, ui::Point{x + w - r, y + r}}) {
        ctx.addArc(c, r / 2, 0, pi, true);
        ctx.strokePath();
    }
    for (ui::Point c : {ui::Point{x + r, y + h - r}, ui::Point{x + w - r, y + h - r}}) {
        ctx.addArc(c, r / 2, pi, 0, true);
        ctx.strokePath();
    }
}

// Sets neither colour nor line width, so the caller's context decides both.
void RoundUIView::CGContextStrokeCorners(ui::GraphicsContext& ctx, ui::Rect rect) const {
    // Corner points (x, y), (w, y), (w, h), (x, h): the rectangle's size is read as its far
    // corner, which is the outline of the view for its bounds.
    const double r = readius_, x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double pi = std::numbers::pi;
    ctx.moveTo({x, (y + h) / 2});
    ctx.lineTo({x, y + r});
    ctx.addArc({x + r, y + r}, r, pi, 1.5 * pi, true);
    ctx.lineTo({w - r, y});
    ctx.addArc({w - r, y + r}, r, 1.5 * pi, 2 * pi, true);
    ctx.lineTo({w, h - r});
    ctx.addArc({w - r, h - r}, r, 0, 0.5 * pi, true);
    ctx.lineTo({x + r, h});
    ctx.addArc({x + r, h - r}, r, 0.5 * pi, pi, true);
    ctx.closePath();
    ctx.strokePath();
}
