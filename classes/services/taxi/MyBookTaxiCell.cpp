/*
 * Builds and fills one booking row: create lays out a bordered card with its labels and icons, and
 * show writes an order's texts into them whenever the row is used. The constructor alone leaves
 * the child pointers null, so show and configurationCell need a cell that came from create.
 */
#include "classes/services/taxi/MyBookTaxiCell.h"

#include "classes/common/InternationalUtil.h"

MyBookTaxiCell::MyBookTaxiCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<MyBookTaxiCell> MyBookTaxiCell::create() {
    auto cell = std::make_shared<MyBookTaxiCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The card stops 5 points short of the row at top and bottom: with kHeight 110 it runs from 5
    // to 105, which leaves 10 points between two neighbouring cards.
    cell->cellBG = std::make_shared<ui::View>(ui::Rect(10, 5, 300, kHeight - 10));
    cell->lreservationNumber = std::make_shared<ui::Label>(ui::Rect(10, 5, 200, 20));
    cell->lreservationStatus = std::make_shared<ui::Label>(ui::Rect(210, 5, 80, 20));
    cell->lbeginPlace = std::make_shared<ui::Label>(ui::Rect(30, 32, 250, 20));
    cell->downArrow = std::make_shared<ui::ImageView>(ui::Rect(12, 52, 8, 10));
    cell->downArrow->setImage(ui::Image::named("downArrow.png"));
    cell->lendPlace = std::make_shared<ui::Label>(ui::Rect(30, 64, 250, 20));
    cell->detailImage = std::make_shared<ui::ImageView>(ui::Rect(280, 45, 8, 12));
    cell->detailImage->setImage(ui::Image::named("nextImage.png"));
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->lreservationNumber, cell->lreservationStatus, cell->lbeginPlace, cell->downArrow, cell->lendPlace,
             cell->detailImage})
        cell->cellBG->addSubview(v);
    cell->contentView()->addSubview(cell->cellBG);
    cell->configurationCell();
    return cell;
}

void MyBookTaxiCell::configurationCell() {
    auto& layer = cellBG->layer();
    layer.setBorderWidth(1);
    layer.setBorderColor(ui::Color::white(0.8));
    layer.setCornerRadius(3);
    layer.setShadowColor(ui::Color::white(0.8));
    layer.setShadowOffset({1, 1});
    layer.setShadowOpacity(0.5);
    layer.setShadowRadius(2);
    cellBG->setBackgroundColor(ui::Color::white());
}

void MyBookTaxiCell::show(const TaxiOrderModel& order) {
    // sendClickEvent in MyBookTaxiVC greys the card of a tapped row, so a cell that is used again
    // has to be set back to white here.
    cellBG->setBackgroundColor(ui::Color::white());
    // An order without a number still shows the caption, followed by nothing.
    lreservationNumber->setText(localized("trip_taxi_controller_MyBookTaxi_04007", "预约号") + order.orderNo.value_or(""));
    lbeginPlace->setText(order.addressFrom.value_or(""));
    lendPlace->setText(order.addressTo.value_or(""));
    lreservationStatus->setText(TaxiOrderModel::getTaxiOderStatus(order.flag));
}
