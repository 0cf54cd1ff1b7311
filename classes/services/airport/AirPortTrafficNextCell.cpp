/*
 * Builds a detail row of two labels side by side that shows no highlight when touched. The
 * starting frames suit a row of 44 points (11 + 22 + 11); AirPortTrafficNextVC resizes the value
 * label for each text.
 */
#include "classes/services/airport/AirPortTrafficNextCell.h"

std::shared_ptr<AirPortTrafficNextCell> AirPortTrafficNextCell::create() {
    // This identifier must match the one AirPortTrafficNextVC dequeues with.
    auto cell = std::make_shared<AirPortTrafficNextCell>(ui::TableViewCellStyle::Default, "a");
    cell->build();
    return cell;
}

void AirPortTrafficNextCell::build() {
    titleLabel = std::make_shared<ui::Label>(ui::Rect(15, 11, 80, 22));
    titleLabel->setFont(ui::Font::system(16));
    nameLabel = std::make_shared<ui::Label>(ui::Rect(100, 11, 208, 22));
    nameLabel->setFont(ui::Font::system(16));
    nameLabel->setNumberOfLines(0);
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(nameLabel);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}
