#pragma once
// One saved passenger in the list: the plain layout (name, document type, masked number) or
// the elderly layout (name, age and the audit state of the proof material).
#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class PassengerCell : public ui::TableViewCell {
public:
    static std::shared_ptr<PassengerCell> create();
    PassengerCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "PassengerCell") {}
    std::string className() const override { return "PassengerCell"; }

    std::shared_ptr<ui::Label> lblName, lblAge, lblCheckStatus;
    std::shared_ptr<ui::Label> nameLabel, numberLabel, personTypeLabel;
};
