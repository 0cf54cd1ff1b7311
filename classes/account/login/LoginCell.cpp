/*
 * Lays out a login row of 320 by 44 with an icon on the left and a text field beside it.
 */
#include "classes/account/login/LoginCell.h"

LoginCell::LoginCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    setFrame(ui::Rect(0, 0, 320, 44));
}

std::shared_ptr<LoginCell> LoginCell::create() {
    auto cell = std::make_shared<LoginCell>();
    // The icon spans 15 to 35 and the field starts at 45 and ends at 305, leaving 15 free at the
    // right; both are centred in the height of 44.
    cell->rowIcon_ = std::make_shared<ui::ImageView>(ui::Rect(15, 12, 20, 20));
    cell->myTextField_ = std::make_shared<ui::TextField>(ui::Rect(45, 7, 260, 30));
    cell->myTextField_->setFont(ui::Font::named("Arial", 15));
    cell->contentView()->addSubview(cell->rowIcon_);
    cell->contentView()->addSubview(cell->myTextField_);
    return cell;
}
