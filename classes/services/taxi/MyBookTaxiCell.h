/*
 * Declares a table row whose height and reuse key are shared with MyBookTaxiVC.
 */
#pragma once
// A card of the taxi bookings list: booking number, both addresses and the status text.
#include <memory>
#include <string>

#include "classes/services/taxi/TaxiOrderModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class MyBookTaxiCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cell";
    // The card's frame and heightForRow in MyBookTaxiVC both use this height, so a change resizes
    // the two together.
    static constexpr double kHeight = 110;

    MyBookTaxiCell();
    std::string className() const override { return "MyBookTaxiCell"; }
    static std::shared_ptr<MyBookTaxiCell> create();

    void configurationCell();
    void show(const TaxiOrderModel& order);

    // MyBookTaxiVC tints this view directly when its row is tapped.
    std::shared_ptr<ui::View> cellBG;
    std::shared_ptr<ui::Label> lreservationNumber, lbeginPlace, lendPlace, lreservationStatus;
    std::shared_ptr<ui::ImageView> downArrow, detailImage;
};
