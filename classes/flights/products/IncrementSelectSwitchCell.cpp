/*
 * Lays out the switch row at fixed frames and refreshes it from its offer. make() has to run
 * before update(), which writes to the switch that make() creates.
 */
#include "classes/flights/products/IncrementSelectSwitchCell.h"

std::shared_ptr<IncrementSelectSwitchCell> IncrementSelectSwitchCell::make() {
    auto c = std::make_shared<IncrementSelectSwitchCell>(ui::TableViewCellStyle::Default, "incrementSelectSwitchCell");
    auto content = c->contentView();
    c->logo_ = std::make_shared<ui::ImageView>(ui::Rect(15, 7, 30, 30));
    content->addSubview(c->logo_);
    c->switch_ = std::make_shared<ui::Switch>(ui::Rect(260, 6, 51, 31));
    content->addSubview(c->switch_);
    c->splitImageView_ = std::make_shared<ui::View>(ui::Rect(15, 43, 305, 1));
    c->splitImageView_->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    content->addSubview(c->splitImageView_);
    return c;
}

// Without an offer the row keeps what it last showed. Any selectDefault other than 1 turns the
// switch off.
void IncrementSelectSwitchCell::update() {
    if (!incrementService_) return;
    setIcon();
    switch_->setOn(incrementService_->selectDefault == 1);
    showDescription(*contentView(), 14, true);
}
