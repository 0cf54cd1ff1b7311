/*
 * Builds a row of two stacked areas, a notice above and a product below, and fills both from the
 * offer. make creates the fixed views, while update sets texts, pictures and colours and has the
 * base class create a new description each time. The button lives inside the product area, so its
 * coordinates count from that area's top.
 */
#include "classes/flights/products/IncrementSelectButtonTipCell.h"

std::shared_ptr<IncrementSelectButtonTipCell> IncrementSelectButtonTipCell::make() {
    auto c = std::make_shared<IncrementSelectButtonTipCell>(ui::TableViewCellStyle::Default, "IncrementSelectButtonTipCell");
    auto content = c->contentView();
    c->tipView_ = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 70));
    c->tipIcon_ = std::make_shared<ui::ImageView>(ui::Rect(15, 10, 20, 20));
    c->tipView_->addSubview(c->tipIcon_);
    c->tipContentLabel_ = std::make_shared<ui::Label>(ui::Rect(40, 5, 270, 60));
    c->tipView_->addSubview(c->tipContentLabel_);
    content->addSubview(c->tipView_);
    // The product area starts where the notice ends, and 70 + 86 gives the row's 156 points.
    // Changing one height means moving the other area and the line at 155.
    c->cellView_ = std::make_shared<ui::View>(ui::Rect(0, 70, 320, 86));
    c->iconView_ = std::make_shared<ui::ImageView>(ui::Rect(15, 21, 30, 30));
    c->cellView_->addSubview(c->iconView_);
    c->clickButton_ = std::make_shared<ui::Button>(ui::Rect(200, 14, 120, 44));
    c->suggestionLabel_ = std::make_shared<ui::Label>(ui::Rect(0, 0, 105, 44));
    c->clickButton_->addSubview(c->suggestionLabel_);
    c->cellView_->addSubview(c->clickButton_);
    content->addSubview(c->cellView_);
    c->spliteView_ = std::make_shared<ui::View>(ui::Rect(15, 155, 305, 1));
    c->spliteView_->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    content->addSubview(c->spliteView_);
    return c;
}

void IncrementSelectButtonTipCell::update() {
    tipView_->setBackgroundColor(ui::Color::clear());
    cellView_->setBackgroundColor(ui::Color::white());
    // The two background colours are set before this check, so a row without an offer still gets
    // them.
    if (!incrementService_) return;
    spliteView_->setHidden(false);
    showChoice(*suggestionLabel_);
    setIcon();
    tipIcon_->setImage(incrementService_->tipIcon);
    // The description sits in the product area, 84 points from the row's top.
    showDescription(*cellView_, 84 - cellView_->frame().y(), false);
    tipContentLabel_->setText(incrementService_->tip);
    tipContentLabel_->setFont(ui::Font::system(12));
    tipContentLabel_->setTextColor(ui::Color::white());
    tipContentLabel_->setBackgroundColor(ui::Color::clear());
    // Zero lifts the line limit, so a long notice can wrap within its label.
    tipContentLabel_->setNumberOfLines(0);
    // The description was added after the button and overlaps it from x 200 to 254.
    cellView_->bringSubviewToFront(clickButton_);
}
