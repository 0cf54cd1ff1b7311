/*
 * Lays out the list rows in code, with fixed frames meant for a width of 320. Each cell type is
 * made through its static create(), which first constructs the object and then adds labels and
 * lines to its content view. SpecialCell does this in a virtual build() that SpecialDetailCell
 * extends, so both share the price label, separator and selection colour. The label fields are
 * null until create() has run, so a cell constructed directly cannot be filled.
 */
#include "classes/flights/special/SpecialCells.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
std::shared_ptr<ui::Label> cellLabel(ui::View& parent, ui::Rect frame, double size,
                                 ui::Color color = ui::Color::rgb(68, 68, 68)) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(ui::Font::system(size));
    l->setTextColor(color);
    parent.addSubview(l);
    return l;
}

void cellGreySelection(ui::TableViewCell& cell) {
    auto selected = std::make_shared<ui::View>();
    selected->setBackgroundColor(ui::Color::rgb(217, 217, 217));
    cell.setSelectedBackgroundView(selected);
}
} // namespace

SpecialCell::SpecialCell(std::string identifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(identifier)) {}

// build() is called here because a virtual call inside the constructor would not reach a derived
// class's override. It must run once per cell, as a second run would add a second set of views.
std::shared_ptr<SpecialCell> SpecialCell::create() {
    auto cell = std::make_shared<SpecialCell>();
    cell->build();
    return cell;
}

std::shared_ptr<SpecialDetailCell> SpecialDetailCell::create() {
    auto cell = std::make_shared<SpecialDetailCell>();
    cell->build();
    return cell;
}

void SpecialCell::build() {
    auto content = contentView();
    startLabel = cellLabel(*content, {15, 12, 80, 20}, 15);
    endLabel = cellLabel(*content, {100, 12, 120, 20}, 15);
    priceLabel = cellLabel(*content, {220, 12, 85, 20}, 15, ui::Color::rgb(255, 87, 4));
    priceLabel->setAdjustsFontSizeToFitWidth(true);
    priceLabel->setTextAlignment(ui::TextAlignment::Right);
    line_ = std::make_shared<ui::View>();
    line_->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    content->addSubview(line_);
    // line_ has no frame until this call. A cell starts as a row with others below it, and the
    // screen has to say when it is the last.
    setIsLastRow(false);
    cellGreySelection(*this);
}

void SpecialCell::setIsLastRow(bool last) {
    // Along the row's own bottom edge, whatever height the cell has before the list places it.
    const double h = rowHeight();
    // rowHeight() is virtual, so the line follows the cell type: it lies at 43.5 in a row of 44
    // and at 54.5 in the ticket row of 55.
    line_->setFrame(last ? ui::Rect(0, h - 0.5, 320, 0.5) : ui::Rect(15, h - 0.5, 305, 0.5));
}

// The base layout must come first, since it creates the price label moved below and the two labels
// hidden here. Those two are hidden, not dropped, so code that sets their text still finds a
// label.
void SpecialDetailCell::build() {
    SpecialCell::build();
    auto content = contentView();
    for (auto* l : {&startLabel, &endLabel}) (*l)->setHidden(true);
    startTimeLabel = cellLabel(*content, {15, 6, 50, 20}, 13);
    flightTimeLabel = cellLabel(*content, {70, 6, 50, 20}, 15);
    endTimeLabel = cellLabel(*content, {70, 30, 50, 20}, 15);
    startPointName = cellLabel(*content, {125, 6, 110, 20}, 13);
    endPointName = cellLabel(*content, {125, 30, 110, 20}, 13);
    // Moves the price to about the middle of the taller row: 17 plus half of 20 is 27, in a height
    // of 55.
    priceLabel->setFrame({235, 17, 75, 20});
}

SpecialDetaileListCell::SpecialDetaileListCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "SpecialDetaileListCell") {}

std::shared_ptr<SpecialDetaileListCell> SpecialDetaileListCell::create() {
    auto cell = std::make_shared<SpecialDetaileListCell>();
    auto content = cell->contentView();
    cell->titelNameLabel = cellLabel(*content, {15, 7, 90, 20}, 13);
    cell->dateLabel = cellLabel(*content, {105, 7, 170, 20}, 13);
    cell->selectedImage = std::make_shared<ui::ImageView>(ui::Image::named("Selectedend"));
    cell->selectedImage->setFrame({285, 10, 15, 15});
    content->addSubview(cell->selectedImage);
    cell->line = std::make_shared<ui::View>();
    content->addSubview(cell->line);
    // Needs cell->line to exist already, and gives it its first frame and colour.
    cell->setClosesList(false);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::rgb(235, 235, 241));
    return cell;
}

// The lower edge stays at 35 in both states: the thin line starts at 34.5, the thick one at 33.5.
// Both frame and colour are set each time, so a reused cell can go back from thick to thin.
void SpecialDetaileListCell::setClosesList(bool closes) {
    const double h = closes ? 1.5 : 0.5;
    line->setFrame({0, 35 - h, 320, h});
    line->setBackgroundColor(closes ? ui::Color::rgb(150, 150, 156) : ui::Color::rgb(200, 199, 204));
}

ActivityFlightDisplayCell::ActivityFlightDisplayCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "ActivityFlightDisplayCell") {}

std::shared_ptr<ActivityFlightDisplayCell> ActivityFlightDisplayCell::create() {
    auto cell = std::make_shared<ActivityFlightDisplayCell>();
    auto content = cell->contentView();
    cell->departureDateLabel = cellLabel(*content, {10, 8, 50, 20}, 13);
    cell->departureTimeLabel = cellLabel(*content, {65, 8, 60, 22}, 17);
    cell->destinationTimeLabel = cellLabel(*content, {65, 44, 60, 22}, 15);
    cell->departureAirportLabel = cellLabel(*content, {130, 8, 100, 22}, 13);
    cell->destinationAirportLabel = cellLabel(*content, {130, 44, 100, 22}, 13);
    cell->displayPriceLabel = cellLabel(*content, {230, 26, 80, 24}, 17, ui::Color::rgb(255, 87, 4));
    cell->displayPriceLabel->setTextAlignment(ui::TextAlignment::Right);
    // This image view gets no image here; one point high with a background colour, it serves as
    // the separator at the foot of the row.
    cell->imgView = std::make_shared<ui::ImageView>();
    cell->imgView->setFrame({0, 75, 320, 1});
    cell->imgView->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    content->addSubview(cell->imgView);
    // Keeps a second finger from pressing another row while this one is held.
    cell->setExclusiveTouch(true);
    cellGreySelection(*cell);
    return cell;
}

// Blanks the six texts so that a reused cell does not show the previous flight; the separator
// stays. The loop takes addresses to avoid copying the shared pointers.
void ActivityFlightDisplayCell::clear() {
    for (auto* l : {&departureDateLabel, &departureTimeLabel, &destinationTimeLabel, &departureAirportLabel,
                    &destinationAirportLabel, &displayPriceLabel})
        (*l)->setText("");
}
