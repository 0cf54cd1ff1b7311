/*
 * Builds a picker row from three labels and a tick image at fixed frames. The constructor makes
 * the views, with the tick hidden; create() then hangs them on the content view, so a cell from
 * the constructor alone shows none of them.
 */
#include "classes/flights/booking/PassengerInfoCell.h"

PassengerInfoCell::PassengerInfoCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    nameLabel = std::make_shared<ui::Label>(ui::Rect(15, 12, 90, 20));
    cardTypeNameLabel = std::make_shared<ui::Label>(ui::Rect(110, 12, 70, 20));
    cardNoLabel = std::make_shared<ui::Label>(ui::Rect(180, 12, 110, 20));
    for (const auto& l : {nameLabel, cardTypeNameLabel, cardNoLabel}) l->setFont(ui::Font::system(14));
    markImageView = std::make_shared<ui::ImageView>(ui::Rect(292, 14, 16, 16));
    markImageView->setImage(ui::Image::named("Selectedend.png"));
    markImageView->setHidden(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

std::shared_ptr<PassengerInfoCell> PassengerInfoCell::create() {
    auto cell = std::make_shared<PassengerInfoCell>();
    auto content = cell->contentView();
    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{cell->nameLabel, cell->cardTypeNameLabel, cell->cardNoLabel,
                                                          cell->markImageView})
        content->addSubview(v);
    // Whatever reaches below the row's height is cut off, so product rows show only as far as the
    // table's height for the row allows.
    content->setClipsToBounds(true);
    return cell;
}

void PassengerInfoCell::setMarked(bool marked) {
    markImageView->setHidden(!marked);
    setAccessoryType(marked ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
}
