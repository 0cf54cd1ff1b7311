/*
 * Builds a cell of fixed layout, a 60 by 60 picture with three labels stacked to its right; the
 * texts and the picture are left for the user of the cell to set.
 */
#include "classes/services/airport/ShoppingHTLDetailCell.h"

std::shared_ptr<ShoppingHTLDetailCell> ShoppingHTLDetailCell::create() {
    auto cell = std::make_shared<ShoppingHTLDetailCell>(ui::TableViewCellStyle::Default, "ShoppingHTLDetailCell");
    cell->build();
    return cell;
}

void ShoppingHTLDetailCell::build() {
    imageView = std::make_shared<CacheImageView>(ui::Rect(10, 10, 60, 60));
    nameLab = std::make_shared<ui::Label>(ui::Rect(80, 6, 225, 22));
    nameLab->setFont(ui::Font::system(15));
    telLab = std::make_shared<ui::Label>(ui::Rect(80, 30, 225, 22));
    telLab->setFont(ui::Font::system(13));
    addressLab = std::make_shared<ui::Label>(ui::Rect(80, 54, 225, 22));
    addressLab->setFont(ui::Font::system(13));
    // A braced list needs one element type, so each handle is cast to the base view first.
    for (auto& v : {std::static_pointer_cast<ui::View>(imageView), std::static_pointer_cast<ui::View>(nameLab),
                    std::static_pointer_cast<ui::View>(telLab), std::static_pointer_cast<ui::View>(addressLab)})
        contentView()->addSubview(v);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}
