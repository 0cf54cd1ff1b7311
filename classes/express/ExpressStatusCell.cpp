/*
 * Puts a dot from x 2 to 10, left of the caption at 14, on top of the base row's labels.
 */
#include "classes/express/ExpressStatusCell.h"

ExpressStatusCell::ExpressStatusCell(std::string identifier, double valueWidth)
    : ExpressDetailCell(std::move(identifier), valueWidth) {}

void ExpressStatusCell::build() {
    ExpressDetailCell::build();
    circleView_ = std::make_shared<ZQCircleView>(ui::Rect(2, 10, 8, 8));
    circleView_->setCircleColor(ui::Color::rgb(255, 87, 4));
    circleView_->setNeedsDisplay();
    contentView()->addSubview(circleView_);
}
