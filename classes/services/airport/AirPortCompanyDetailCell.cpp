/*
 * Lays out a title from x 15 to 115 and a value from x 120 to 305, both 22 high. The cell must
 * come from create, since the constructor alone leaves both labels null.
 */
#include "classes/services/airport/AirPortCompanyDetailCell.h"

std::shared_ptr<AirPortCompanyDetailCell> AirPortCompanyDetailCell::create() {
    auto cell = std::make_shared<AirPortCompanyDetailCell>(ui::TableViewCellStyle::Default, "AirPortCompanyDetailCell");
    cell->build();
    return cell;
}

void AirPortCompanyDetailCell::build() {
    titleLabel = std::make_shared<ui::Label>(ui::Rect(15, 11, 100, 22));
    titleLabel->setFont(ui::Font::system(15));
    contentLabel = std::make_shared<RichTextLabel>(ui::Rect(120, 11, 185, 22));
    contentLabel->setFont(ui::Font::system(15));
    // Lets the value receive touches, so a tap recognizer added to it can fire.
    contentLabel->setUserInteractionEnabled(true);
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(contentLabel);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}
