#pragma once
// One saved passenger on the booking's passenger picker: the name, the document type (or
// "birth date" for a child) and the masked number, and a tick when the passenger is chosen.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class PassengerInfoCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "PassengerInfoCell";
    // The cell with its views in place.
    static std::shared_ptr<PassengerInfoCell> create();
    PassengerInfoCell();
    std::string className() const override { return "PassengerInfoCell"; }

    // The tick, shown as the mark and as the row's check.
    void setMarked(bool marked);

    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> cardTypeNameLabel;
    std::shared_ptr<ui::Label> cardNoLabel;
    std::shared_ptr<ui::ImageView> markImageView;
};
