/*
 * Builds a clear row of four stacked labels and leaves their text to the caller.
 */
#include "classes/services/hotel/MyHotelOrderBookingCell.h"

MyHotelOrderBookingCell::MyHotelOrderBookingCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<MyHotelOrderBookingCell> MyHotelOrderBookingCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<MyHotelOrderBookingCell>(std::move(reuseIdentifier));
    cell->setBackgroundColor(ui::Color::clear());
    double y = 5;
    // Loops over pointers to the members, so each new label lands in the cell's own field. The
    // tops fall at 5, 29, 53 and 77.
    for (auto* label : {&cell->orderNoLab, &cell->flagLab, &cell->addressFromLab, &cell->addressToLab}) {
        *label = std::make_shared<ui::Label>(ui::Rect(10, y, 300, 20));
        cell->contentView()->addSubview(*label);
        y += 24;
    }
    return cell;
}
