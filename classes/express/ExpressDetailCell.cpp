/*
 * Lays out a caption label and a value label side by side; build() creates both, and show() fills
 * them each time the cell serves a row.
 */
#include "classes/express/ExpressDetailCell.h"

ExpressDetailCell::ExpressDetailCell(std::string identifier, double valueWidth)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(identifier)), valueWidth_(valueWidth) {}

void ExpressDetailCell::build() {
    setBackgroundColor(ui::Color::white());
    contentView()->setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    nameLabel_ = std::make_shared<ui::Label>(ui::Rect(14, 7, 90, 14));
    nameLabel_->setFont(ui::Font::named("Arial", 14));
    nameLabel_->setTextColor(ui::Color::rgb(108, 108, 114));
    contentView()->addSubview(nameLabel_);
    valueLabel_ = std::make_shared<ui::Label>(ui::Rect(kValueX, 7, valueWidth_, 14));
    valueLabel_->setFont(ui::Font::named("Arial", 14));
    // Zero lifts the line limit, so a long value wraps within the height show() gives it.
    valueLabel_->setNumberOfLines(0);
    contentView()->addSubview(valueLabel_);
}

// Needs build() first. Only the height changes, so each cell class keeps its own value width.
void ExpressDetailCell::show(const std::string& name, const std::string& value, double height) {
    nameLabel_->setText(name);
    valueLabel_->setText(value);
    ui::Rect f = valueLabel_->frame();
    valueLabel_->setFrame({f.origin.x, f.origin.y, f.width(), height});
}
