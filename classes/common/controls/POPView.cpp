/*
 * Fills a bubble outline that is worked out from the current bounds at each drawing.
 */
#include "classes/common/controls/POPView.h"

#include <numbers>

void POPView::draw(ui::GraphicsContext& ctx, ui::Rect) { drawInContext(ctx); }

void POPView::drawInContext(ui::GraphicsContext& ctx) {
    ctx.setLineWidth(2);
    ctx.setFillColor({0.6, 0.4, 0.2, 1}); // the system brown
    ctx.addPath(getDrawPath());
    ctx.fillPath();
}

ui::BezierPath POPView::getDrawPath() const {
    const double r = 8, pi = std::numbers::pi;
    const ui::Rect b = bounds();
    const double minX = b.minX(), midX = b.midX(), maxX = b.maxX(), minY = b.minY(), maxY = b.maxY();
    ui::BezierPath p;
    // Starts at the tip's right shoulder and goes round by the left side. In bounds of 100 by 60
    // at the origin, the tip runs from (58, 52) through (50, 60) to (42, 52).
    p.moveTo({midX + r, maxY - r});
    p.lineTo({midX, maxY});
    p.lineTo({midX - r, maxY - r});
    // Rounded corners of radius 8, the way an arc towards each corner of the body turns.
    p.lineTo({minX + r, maxY - r});
    // The body ends r above the bounds' bottom, so the lower arcs have their centres 2r above it.
    p.addArc({minX + r, maxY - 2 * r}, r, 0.5 * pi, pi, true);
    p.lineTo({minX, minY + r});
    p.addArc({minX + r, minY + r}, r, pi, 1.5 * pi, true);
    p.lineTo({maxX - r, minY});
    p.addArc({maxX - r, minY + r}, r, 1.5 * pi, 2 * pi, true);
    p.lineTo({maxX, maxY - 2 * r});
    p.addArc({maxX - r, maxY - 2 * r}, r, 0, 0.5 * pi, true);
    // Closing the path draws the rest of the bottom edge, back to the tip.
    p.close();
    return p;
}
