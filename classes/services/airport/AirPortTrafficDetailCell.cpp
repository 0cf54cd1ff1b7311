/*
 * Lays out a table row of four wrapping labels with a grey background for the selected state.
 */
#include "classes/services/airport/AirPortTrafficDetailCell.h"

// The identifier must equal the one AirPortTrafficDetailVC dequeues with, or no row would be
// reused.
std::shared_ptr<AirPortTrafficDetailCell> AirPortTrafficDetailCell::create() {
    auto cell = std::make_shared<AirPortTrafficDetailCell>(ui::TableViewCellStyle::Default, "AirPortTrafficDetailCell");
    cell->build();
    return cell;
}

void AirPortTrafficDetailCell::build() {
    // The columns span 15 to 83, 85 to 168, 170 to 248 and 250 to 318, leaving gaps of 2 within a
    // width of 320.
    const double x[] = {15, 85, 170, 250};
    const double w[] = {68, 83, 78, 68};
    std::shared_ptr<ui::Label>* labels[] = {&lineNameLabel, &fromLabel, &toLabel, &operTimeLabel};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = std::make_shared<ui::Label>(ui::Rect(x[i], 0, w[i], 44));
        (*labels[i])->setFont(ui::Font::system(12));
        (*labels[i])->setNumberOfLines(0);
        contentView()->addSubview(*labels[i]);
    }
    auto selected = std::make_shared<ui::View>(bounds());
    selected->setBackgroundColor(ui::Color::rgb(217, 217, 217));
    setSelectedBackgroundView(selected);
}
