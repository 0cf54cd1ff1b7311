#pragma once
// A ticket row of the check-in list, 130 points high: passenger, route, flight, the masked
// document number and the departure time on a bordered, shadowed panel. The panel's tint
// marks the row being checked in until the row is drawn again.
#include <memory>
#include <string>

#include "classes/flights/checkin/CheckOnlineModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class CheckInListCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "CheckInListCell";
    static constexpr double kHeight = 130;

    static std::shared_ptr<CheckInListCell> create();
    CheckInListCell();
    std::string className() const override { return "CheckInListCell"; }

    // `cardText` is the document number as it is to be shown.
    void setTicket(const CheckOnlineModel& ticket, const std::string& cardText);
    void tint();

    std::shared_ptr<ui::View> panel;
    std::shared_ptr<ui::Label> nameLab, addressLab, flightLab, cardLab, timeLab;

private:
    void build();
};
