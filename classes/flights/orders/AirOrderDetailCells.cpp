/*
 * Builds the order and flight rows of the order detail screen in code, with fixed frames laid out
 * for a width of 320 points. Each create() makes a cell, clears its background and selection
 * style, then hangs labels and white boxes on its content view through the shared helpers.
 * Captions are filled in here, while value labels start empty and are set by the code that asked
 * for the cell, for flights through FlightInfoLeg::show(). The frames end just short of the row
 * heights that the table's delegate returns, so the two have to change together.
 */
#include "classes/flights/orders/AirOrderDetailCells.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "platform/ui/Font.h"

namespace {
// Callers pass x = -1 and a width of 322, so in a row 320 points wide the left and right borders
// fall just outside and only the top and bottom lines show.
std::shared_ptr<ui::View> airOrderDetailBox(ui::View& parent, ui::Rect frame) {
    auto box = std::make_shared<ui::View>(frame);
    box->setBackgroundColor(ui::Color::white(1));
    box->layer().setBorderWidth(1);
    box->layer().setBorderColor(ui::Color{0.78, 0.78, 0.8, 1});
    parent.addSubview(box);
    return box;
}

std::shared_ptr<ui::Label> airOrderDetailLabel(ui::View& parent, ui::Rect frame, double size = 14,
                                               std::string text = {}) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(std::move(text));
    parent.addSubview(label);
    return label;
}

void airOrderDetailPlain(ui::TableViewCell& cell) {
    cell.setBackgroundColor(ui::Color::clear());
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// Label frames are relative to the leg's own box, so `y` alone places a leg within its cell. The
// right-hand labels all end at x = 305 (200 + 105, 185 + 120, 165 + 140) and align their text to
// that edge.
FlightInfoLeg airOrderDetailLeg(ui::View& parent, double y) {
    FlightInfoLeg leg;
    leg.backView = airOrderDetailBox(parent, {-1, y, 322, 100});
    auto& box = *leg.backView;
    leg.date = airOrderDetailLabel(box, {15, 8, 180, 20});
    leg.flightNo = airOrderDetailLabel(box, {200, 8, 105, 20});
    leg.flightNo->setTextAlignment(ui::TextAlignment::Right);
    leg.depTime = airOrderDetailLabel(box, {15, 36, 120, 26}, 22);
    leg.desTime = airOrderDetailLabel(box, {185, 36, 120, 26}, 22);
    leg.desTime->setTextAlignment(ui::TextAlignment::Right);
    leg.depPlace = airOrderDetailLabel(box, {15, 68, 140, 20});
    leg.desPlace = airOrderDetailLabel(box, {165, 68, 140, 20});
    leg.desPlace->setTextAlignment(ui::TextAlignment::Right);
    return leg;
}

std::string airOrderDetailFlightTitle() { return localized("trip_flights_controller_normal_order_02017", "航班信息"); }
} // namespace

// Needs a leg filled by airOrderDetailLeg(), since a default-constructed one holds null labels.
// All seven arguments are strings, so the compiler will not notice two that are swapped: departure
// comes before arrival in both the times and the places.
void FlightInfoLeg::show(const std::string& dateText, const std::string& weekText, const std::string& no,
                         const std::string& takeOff, const std::string& arrive, const std::string& from,
                         const std::string& to) {
    // An empty part stays an empty part: a missing weekday leaves the trailing blank.
    date->setText(StringUtil::convertEmpty(dateText) + " " + StringUtil::convertEmpty(weekText));
    flightNo->setText(no);
    depTime->setText(takeOff);
    desTime->setText(arrive);
    depPlace->setText(from);
    desPlace->setText(to);
}

AirOrderDetailCell::AirOrderDetailCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "AirOrderDetailCell") {}

// The outlets are set only here; a cell made with the constructor alone has null labels.
std::shared_ptr<AirOrderDetailCell> AirOrderDetailCell::create() {
    auto cell = std::make_shared<AirOrderDetailCell>();
    auto& c = *cell;
    airOrderDetailPlain(c);
    auto& content = *c.contentView();
    c.titleLabel = airOrderDetailLabel(content, {15, 0, 290, 30}, 14,
                                     localized("trip_flights_controller_normal_order_02012", "订单信息"));
    c.titleLabel->setBackgroundColor(ui::Color::clear());
    // The box spans 30 to 150 in the cell. Its four rows step by 28 points (6, 34, 62, 90) and the
    // last ends at 114, inside the box's 120. A fifth row needs a taller box and a larger height
    // for section 0, now 155.
    c.backView = airOrderDetailBox(content, {-1, 30, 322, 120});
    auto& box = *c.backView;
    c.orderNoLabel = airOrderDetailLabel(box, {15, 6, 80, 24}, 14, localized("trip_flights_controller_normal_order_02013", "订单号"));
    c.orderNo = airOrderDetailLabel(box, {100, 6, 205, 24});
    c.orderTimeLabel =
        airOrderDetailLabel(box, {15, 34, 80, 24}, 14, localized("trip_flights_controller_normal_order_02014", "预订时间"));
    c.orderTime = airOrderDetailLabel(box, {100, 34, 205, 24});
    c.orderPersonLabel =
        airOrderDetailLabel(box, {15, 62, 80, 24}, 14, localized("trip_flights_controller_normal_order_02015", "预订人"));
    c.orderPerson = airOrderDetailLabel(box, {100, 62, 205, 24});
    c.orderPhoneLabel =
        airOrderDetailLabel(box, {15, 90, 80, 24}, 14, localized("trip_flights_controller_normal_order_02016", "联系电话"));
    c.orderPhone = airOrderDetailLabel(box, {100, 90, 205, 24});
    return cell;
}

FlightInfoSingleCell::FlightInfoSingleCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "FlightInfoSingleCell") {}

std::shared_ptr<FlightInfoSingleCell> FlightInfoSingleCell::create() {
    auto cell = std::make_shared<FlightInfoSingleCell>();
    airOrderDetailPlain(*cell);
    cell->title = airOrderDetailLabel(*cell->contentView(), {15, 0, 290, 30}, 14, airOrderDetailFlightTitle());
    // The leg's box runs from 30 to 130, within the 134 points the table gives a one-way order.
    cell->leg = airOrderDetailLeg(*cell->contentView(), 30);
    return cell;
}

FlightInfoRoundCell::FlightInfoRoundCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "FlightInfoRoundCell") {}

std::shared_ptr<FlightInfoRoundCell> FlightInfoRoundCell::create() {
    auto cell = std::make_shared<FlightInfoRoundCell>();
    airOrderDetailPlain(*cell);
    cell->title = airOrderDetailLabel(*cell->contentView(), {15, 0, 290, 30}, 14, airOrderDetailFlightTitle());
    cell->leg1 = airOrderDetailLeg(*cell->contentView(), 30);
    // The first box ends at 130, so 133 leaves a gap of 3 points. The second then ends at 233,
    // within the row's 238.
    cell->leg2 = airOrderDetailLeg(*cell->contentView(), 133);
    return cell;
}
