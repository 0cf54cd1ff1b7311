/*
 * Draws a bordered panel with a shadow and gives it a blue strip once it has been placed.
 */
#include "classes/common/controls/DashView.h"

#include <memory>

DashView::DashView(ui::Rect frame) : ui::View(frame) {
    const ui::Color grey = ui::Color::white(204 / 255.0);
    layer().setBorderWidth(1);
    layer().setBorderColor(grey);
    layer().setShadowColor(grey);
    layer().setShadowOffset({1, 1});
    layer().setShadowOpacity(1);
    layer().setShadowRadius(1);
    // Placed from the size at construction: a height of 100 puts the strip at y = 80.
    strip_ = std::make_shared<ui::View>(ui::Rect(0, bounds().height() - 20, bounds().width(), 20));
    strip_->setBackgroundColor(ui::Color::rgb(0, 102, 153));
}

void DashView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // This hook runs on each move to another parent, so the strip is added only if it has none.
    if (!strip_->superview()) addSubview(strip_);
}
