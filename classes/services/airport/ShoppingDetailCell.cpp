/*
 * Makes the row in two steps, the cell and then its views; the texts and the logo are filled in by
 * the table's owner.
 */
#include "classes/services/airport/ShoppingDetailCell.h"

std::shared_ptr<ShoppingDetailCell> ShoppingDetailCell::create() {
    // This identifier must equal the one given to dequeueReusableCell, or cells would not be found
    // for reuse.
    auto cell = std::make_shared<ShoppingDetailCell>(ui::TableViewCellStyle::Default, "ShoppingDetailCell");
    cell->build();
    return cell;
}

void ShoppingDetailCell::build() {
    imageView = std::make_shared<CacheImageView>(ui::Rect(10, 10, 60, 60));
    title = std::make_shared<ui::Label>(ui::Rect(80, 12, 225, 24));
    title->setFont(ui::Font::system(15));
    description = std::make_shared<ui::Label>(ui::Rect(80, 44, 225, 24));
    description->setFont(ui::Font::system(13));
    contentView()->addSubview(imageView);
    contentView()->addSubview(title);
    contentView()->addSubview(description);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}
