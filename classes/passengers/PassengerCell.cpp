/*
 * Creates a row holding the labels of both layouts at once, with fonts and frames set but text
 * left to the caller.
 */
#include "classes/passengers/PassengerCell.h"

std::shared_ptr<PassengerCell> PassengerCell::create() {
    auto cell = std::make_shared<PassengerCell>();
    auto label = [&](ui::Rect frame, double size) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setFont(ui::Font::system(size));
        cell->contentView()->addSubview(l);
        return l;
    };
    cell->nameLabel = label(ui::Rect(15, 0, 110, 44), 15);
    cell->lblName = label(ui::Rect(15, 0, 80, 44), 15);
    cell->lblAge = label(ui::Rect(95, 0, 40, 44), 13);
    cell->lblCheckStatus = label(ui::Rect(135, 0, 60, 44), 13);
    // Spans x 125 to 195, across lblCheckStatus and the last 10 points of lblAge, so showing both
    // layouts together would overprint.
    cell->personTypeLabel = label(ui::Rect(125, 0, 70, 44), 13);
    cell->numberLabel = label(ui::Rect(195, 0, 120, 44), 13);
    return cell;
}
