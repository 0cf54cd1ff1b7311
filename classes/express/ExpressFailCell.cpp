/*
 * Narrows the value to 124, so it ends at 110 + 124 = 234, just left of the button at 240.
 */
#include "classes/express/ExpressFailCell.h"

ExpressFailCell::ExpressFailCell() : ExpressStatusCell("ExpressFailCell", 124) {}

void ExpressFailCell::build() {
    ExpressStatusCell::build();
    checkButton_ = std::make_shared<ui::Button>(ui::Rect(240, 3, 66, 22));
    checkButton_->setTitleColor(ui::Color::rgb(0, 108, 216));
    checkButton_->titleLabel()->setFont(ui::Font::named("Arial", 13));
    contentView()->addSubview(checkButton_);
}
