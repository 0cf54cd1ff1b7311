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

SpecialCell::SpecialCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "SpecialCell") {
    auto content = contentView();
    startLabel = cellLabel(*content, {15, 12, 80, 20}, 15);
    endLabel = cellLabel(*content, {100, 12, 120, 20}, 15);
    priceLabel = cellLabel(*content, {220, 12, 85, 20}, 15, ui::Color::rgb(255, 87, 4));
    priceLabel->setAdjustsFontSizeToFitWidth(true);
    priceLabel->setTextAlignment(ui::TextAlignment::Right);
    line_ = std::make_shared<ui::View>(ui::Rect(15, 43, 305, 0.5));
    line_->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    content->addSubview(line_);
    cellGreySelection(*this);
}

void SpecialCell::setIsLastRow(bool last) {
    const double h = frame().height() > 0 ? frame().height() : 44;
    line_->setFrame(last ? ui::Rect(0, h - 0.5, 320, 0.5) : ui::Rect(15, h - 0.5, 305, 0.5));
}

SpecialDetailCell::SpecialDetailCell() {
    auto content = contentView();
    for (auto* l : {&startLabel, &endLabel}) (*l)->setHidden(true);
    startTimeLabel = cellLabel(*content, {15, 6, 50, 20}, 13);
    flightTimeLabel = cellLabel(*content, {70, 6, 50, 20}, 15);
    endTimeLabel = cellLabel(*content, {70, 30, 50, 20}, 15);
    startPointName = cellLabel(*content, {125, 6, 110, 20}, 13);
    endPointName = cellLabel(*content, {125, 30, 110, 20}, 13);
    priceLabel->setFrame({235, 17, 75, 20});
}

SpecialDetaileListCell::SpecialDetaileListCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "SpecialDetaileListCell") {
    auto content = contentView();
    titelNameLabel = cellLabel(*content, {15, 7, 90, 20}, 13);
    dateLabel = cellLabel(*content, {105, 7, 170, 20}, 13);
    selectedImage = std::make_shared<ui::ImageView>(ui::Image::named("Selectedend"));
    selectedImage->setFrame({285, 10, 15, 15});
    content->addSubview(selectedImage);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::rgb(235, 235, 241));
}

ActivityFlightDisplayCell::ActivityFlightDisplayCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "ActivityFlightDisplayCell") {
    auto content = contentView();
    departureDateLabel = cellLabel(*content, {10, 8, 50, 20}, 13);
    departureTimeLabel = cellLabel(*content, {65, 8, 60, 22}, 17);
    destinationTimeLabel = cellLabel(*content, {65, 44, 60, 22}, 15);
    departureAirportLabel = cellLabel(*content, {130, 8, 100, 22}, 13);
    destinationAirportLabel = cellLabel(*content, {130, 44, 100, 22}, 13);
    displayPriceLabel = cellLabel(*content, {230, 26, 80, 24}, 17, ui::Color::rgb(255, 87, 4));
    displayPriceLabel->setTextAlignment(ui::TextAlignment::Right);
    imgView = std::make_shared<ui::ImageView>();
    imgView->setFrame({0, 75, 320, 1});
    imgView->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    content->addSubview(imgView);
    setExclusiveTouch(true);
    cellGreySelection(*this);
}

void ActivityFlightDisplayCell::clear() {
    for (auto* l : {&departureDateLabel, &departureTimeLabel, &destinationTimeLabel, &departureAirportLabel,
                    &destinationAirportLabel, &displayPriceLabel})
        (*l)->setText("");
}
