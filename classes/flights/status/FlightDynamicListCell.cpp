/*
 * Builds the table row for one flight and fills it from a record. dequeueOrCreate returns a cell
 * whose views are in place, and fill must then run for each row shown, because a reused cell still
 * holds its previous flight. Positions are fixed for a row 320 wide; fill changes the contents,
 * the status colour and the divider's frame.
 */
#include "classes/flights/status/FlightDynamicListCell.h"

#include "platform/ui/TableView.h"

namespace {
// The clear background lets the row's own background show through the label.
std::shared_ptr<ui::Label> cellLabel(ui::Rect frame, double size, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextAlignment(alignment);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}
} // namespace

// The identifier must be the one dequeueOrCreate asks for, or finished cells would not be found
// for reuse.
FlightDynamicListCell::FlightDynamicListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<FlightDynamicListCell> FlightDynamicListCell::dequeueOrCreate(ui::TableView& table) {
    // The cast gives null both when no cell is waiting and when the waiting one is of another
    // class; a new cell is then built.
    if (auto reused = std::dynamic_pointer_cast<FlightDynamicListCell>(table.dequeueReusableCell(kIdentifier)))
        return reused;
    auto cell = std::make_shared<FlightDynamicListCell>();
    // build runs once per cell, since it adds subviews: running it on a reused cell would lay a
    // second set over the first.
    cell->build();
    return cell;
}

void FlightDynamicListCell::build() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The frames form four columns: airline and number from 6 to 90, airports to 190, status to
    // 250 and times to 314. Departure is on the upper line at y 8 and arrival on the lower at y
    // 32.
    flightCompanyLogo_ = std::make_shared<ui::ImageView>(ui::Rect(6, 8, 16, 16));
    flightCompanyLogo_->setBackgroundColor(ui::Color::clear());
    flightCompanyName_ = cellLabel({24, 6, 66, 20}, 11, ui::TextAlignment::Left);
    flightNoLabel_ = cellLabel({6, 32, 84, 20}, 14, ui::TextAlignment::Left);
    flightDepAirport_ = cellLabel({90, 8, 100, 20}, 13, ui::TextAlignment::Center);
    flightDesAirport_ = cellLabel({90, 32, 100, 20}, 13, ui::TextAlignment::Center);
    flightStateLabel_ = cellLabel({190, 20, 60, 20}, 14, ui::TextAlignment::Center);
    flightDepTimeLabel_ = cellLabel({250, 8, 64, 20}, 13, ui::TextAlignment::Center);
    flightDesTimeLabel_ = cellLabel({250, 32, 64, 20}, 13, ui::TextAlignment::Center);
    splite_ = std::make_shared<ui::View>(ui::Rect(10, kRowHeight - 1, 310, 1));
    splite_->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    // The list type is spelled out because the members are pointers to different view classes,
    // from which no common type could be deduced.
    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{flightCompanyLogo_, flightCompanyName_, flightNoLabel_,
                                                          flightDepAirport_, flightDesAirport_, flightStateLabel_,
                                                          flightDepTimeLabel_, flightDesTimeLabel_, splite_})
        contentView()->addSubview(v);
}

void FlightDynamicListCell::fill(const FlightDynamic& flight, bool lastRow) {
    // Times and colour come from a single call, so they belong to the same status code.
    const auto shown = flight.presentation();
    flightCompanyLogo_->setImage(flight.logo);
    flightCompanyName_->setText(flight.logoName);
    flightNoLabel_->setText(flight.flightNo);
    flightDepAirport_->setText(flight.flightDepAirport);
    flightDesAirport_->setText(flight.flightDesAirport);
    flightStateLabel_->setText(flight.flightState);
    flightStateLabel_->setTextColor(shown.stateColor);
    flightDepTimeLabel_->setText(shown.depTime);
    flightDesTimeLabel_->setText(shown.desTime);
    // The last row's divider spans 0 to 320 and the others run from 10 to 320. Both cases set the
    // frame, because a reused cell may have been the last row before.
    splite_->setFrame(lastRow ? ui::Rect(0, kRowHeight - 1, 320, 1) : ui::Rect(10, kRowHeight - 1, 310, 1));
}
