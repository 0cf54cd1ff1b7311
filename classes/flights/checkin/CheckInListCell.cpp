/*
 * Builds the subviews of a ticket row once and refills them for each ticket. create() runs build()
 * before handing the cell out, and that order matters because setTicket() and tint() use the panel
 * and labels without a null check. Those two share the panel's background: tint() greys it and the
 * next setTicket() clears it.
 */
#include "classes/flights/checkin/CheckInListCell.h"

#include "classes/common/InternationalUtil.h"

namespace {
std::shared_ptr<ui::Label> ticketLabel(ui::View& parent, ui::Rect frame, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(ui::Color::rgb(68, 68, 68));
    parent.addSubview(label);
    return label;
}
} // namespace

CheckInListCell::CheckInListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

// Subviews join once the cell is owned.
std::shared_ptr<CheckInListCell> CheckInListCell::create() {
    auto cell = std::make_shared<CheckInListCell>();
    cell->build();
    return cell;
}

void CheckInListCell::build() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame(ui::Rect(0, 0, 320, kHeight));
    // The panel leaves 10 points free at the left, top and right of the 320-point cell and 5 below
    // it: 10 + 115 = 125 of 130.
    panel = std::make_shared<ui::View>(ui::Rect(10, 10, 300, 115));
    panel->layer().setBorderWidth(1);
    panel->layer().setBorderColor(ui::Color::rgb(185, 185, 185));
    panel->layer().setShadowOffset({1, 1});
    panel->layer().setShadowOpacity(1);
    contentView()->addSubview(panel);
    nameLab = ticketLabel(*panel, ui::Rect(10, 8, 140, 22), 16);
    addressLab = ticketLabel(*panel, ui::Rect(150, 8, 140, 22), 14);
    addressLab->setTextAlignment(ui::TextAlignment::Right);
    flightLab = ticketLabel(*panel, ui::Rect(10, 34, 280, 20), 14);
    cardLab = ticketLabel(*panel, ui::Rect(10, 58, 280, 20), 14);
    timeLab = ticketLabel(*panel, ui::Rect(10, 82, 280, 20), 14);
}

void CheckInListCell::setTicket(const CheckOnlineModel& ticket, const std::string& cardText) {
    // A reused cell may still be grey from tint(), so the background is reset before the new texts
    // go in.
    panel->setBackgroundColor(ui::Color::clear());
    nameLab->setText(ticket.name);
    addressLab->setText(ticket.cityAddress);
    flightLab->setText(ticket.airNumber);
    cardLab->setText(localized("trip_flights_controller_checkIn_0100010", "证件号码") + " " + cardText);
    timeLab->setText(localized("trip_flights_controller_checkIn_010002", "起飞时间") + " " + ticket.airStartTime);
}

void CheckInListCell::tint() { panel->setBackgroundColor(ui::Color::rgb(217, 217, 217)); }
