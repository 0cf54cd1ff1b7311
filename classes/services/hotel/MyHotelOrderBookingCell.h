#pragma once
// A plain row for hotel order lists: the order number, a flag, and the addresses from and to.
// Its detail button does nothing yet.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class MyHotelOrderBookingCell : public ui::TableViewCell {
public:
    // Views join a cell only once it is owned, so cells are made here.
    static std::shared_ptr<MyHotelOrderBookingCell> create(std::string reuseIdentifier);
    explicit MyHotelOrderBookingCell(std::string reuseIdentifier);
    std::string className() const override { return "MyHotelOrderBookingCell"; }

    void detailBtnClick(ui::View* sender) { (void)sender; }

    std::shared_ptr<ui::Label> orderNoLab, flagLab, addressFromLab, addressToLab;
};
