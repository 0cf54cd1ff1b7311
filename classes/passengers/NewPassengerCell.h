#pragma once
// One row of the passenger editor's forms: a title, a text field (typed, or filled by a picker)
// and a disclosure arrow on picked rows.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class NewPassengerCell : public ui::TableViewCell {
public:
    // The cell with its views in place.
    static std::shared_ptr<NewPassengerCell> create();
    NewPassengerCell();
    std::string className() const override { return "NewPassengerCell"; }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> numberLabel;
    std::shared_ptr<ui::TextField> numberText;
    std::shared_ptr<ui::ImageView> arrowImage;
    bool isEdite = false;
};
