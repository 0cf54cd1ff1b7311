/*
 * Lays out a row once in make and fills it from the offer in update, using the shared helpers of
 * the base class for the choice text, icon and description. An offer has to be set before update,
 * which otherwise leaves the views untouched.
 */
#include "classes/flights/products/IncrementSelectButtonCell.h"

std::shared_ptr<IncrementSelectButtonCell> IncrementSelectButtonCell::make() {
    auto c = std::make_shared<IncrementSelectButtonCell>(ui::TableViewCellStyle::Default, "IncrementSelectButtonCell");
    auto content = c->contentView();
    c->incrementLogo_ = std::make_shared<ui::ImageView>(ui::Rect(15, 7, 30, 30));
    content->addSubview(c->incrementLogo_);
    c->clickButton_ = std::make_shared<ui::Button>(ui::Rect(200, 0, 120, 44));
    // The choice text lies inside the button: a tap on it opens the choice.
    c->suggestionLabel_ = std::make_shared<ui::Label>(ui::Rect(0, 0, 105, 44));
    c->clickButton_->addSubview(c->suggestionLabel_);
    content->addSubview(c->clickButton_);
    // The line takes the last point of the 44-point row, from 43 to 44.
    c->splitImageView_ = std::make_shared<ui::View>(ui::Rect(15, 43, 305, 1));
    c->splitImageView_->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    content->addSubview(c->splitImageView_);
    return c;
}

void IncrementSelectButtonCell::update() {
    if (!incrementService_) return;
    showChoice(*suggestionLabel_);
    clickButton_->setTintColor(ui::Color{1, 0.5, 0, 1}); // the system's orange
    setIcon();
    showDescription(*contentView(), 14, true);
    // The new description spans x 59 to 254 and the button starts at 200, so the label would
    // otherwise lie over the button's left part.
    contentView()->bringSubviewToFront(clickButton_);
}
