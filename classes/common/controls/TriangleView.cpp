/*
 * Draws the triangle in three passes whose order matters: fill, grey slanted edges, then the base.
 */
#include "classes/common/controls/TriangleView.h"

TriangleView::TriangleView(ui::Rect frame) : ui::View(frame), triangleColor_(ui::Color::white(239 / 255.0)) {
    setBackgroundColor(ui::Color::clear());
}

TriangleView::TriangleView(ui::Rect frame, std::optional<ui::Color> color)
    : ui::View(frame), triangleColor_(color.value_or(ui::Color::darkGray())) {
    setBackgroundColor(ui::Color::clear());
}

void TriangleView::setTriangleColor(ui::Color c) {
    triangleColor_ = c;
    setNeedsDisplay();
}

// Sized from the frame and not from the rect passed in, so a partial redraw still yields the whole
// triangle.
void TriangleView::draw(ui::GraphicsContext& ctx, ui::Rect) {
    double w = frame().width(), h = frame().height();
    ctx.setFillColor(triangleColor_);
    ctx.moveTo({0, h});
    ctx.lineTo({w / 2, 0});
    ctx.lineTo({w, h});
    ctx.lineTo({0, h});
    ctx.fillPath();

    ctx.setStrokeColor(ui::Color::rgb(170, 178, 196));
    ctx.setLineWidth(1);
    ctx.moveTo({0, h});
    ctx.lineTo({w / 2, 0});
    ctx.lineTo({w, h});
    ctx.strokePath();

    // The base is stroked in the fill colour, still 1 point wide, and comes last to cover the grey
    // line ends at the two lower corners.
    ctx.setStrokeColor(triangleColor_);
    ctx.moveTo({0, h});
    ctx.lineTo({w, h});
    ctx.strokePath();
}
