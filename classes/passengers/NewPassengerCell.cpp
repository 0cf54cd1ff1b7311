/*
 * Builds one form row in two steps: the constructor makes the four views at fixed frames, and
 * create() adds them to the content view, so a cell built by the constructor alone shows none of
 * them. The label and the text field share one frame, and the label starts hidden.
 */
#include "classes/passengers/NewPassengerCell.h"

NewPassengerCell::NewPassengerCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "NewPassengerCell") {
    titleLabel = std::make_shared<ui::Label>(ui::Rect(15, 0, 95, 44));
    titleLabel->setFont(ui::Font::system(15));
    numberLabel = std::make_shared<ui::Label>(ui::Rect(110, 0, 180, 44));
    numberLabel->setHidden(true);
    numberText = std::make_shared<ui::TextField>(ui::Rect(110, 0, 180, 44));
    numberText->setFont(ui::Font::system(15));
    arrowImage = std::make_shared<ui::ImageView>(ui::Rect(295, 15, 8, 13));
    arrowImage->setImage(ui::Image::named("arrow_right.png"));
}

std::shared_ptr<NewPassengerCell> NewPassengerCell::create() {
    auto cell = std::make_shared<NewPassengerCell>();
    auto content = cell->contentView();
    content->addSubview(cell->titleLabel);
    content->addSubview(cell->numberLabel);
    content->addSubview(cell->numberText);
    content->addSubview(cell->arrowImage);
    return cell;
}
