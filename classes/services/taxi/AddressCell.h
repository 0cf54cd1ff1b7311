#pragma once
// A row of the taxi address choice: an icon, the address and, for a destination promotion, its
// text in a green frame.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class AddressCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cell";
    static constexpr double kHeight = 44;

    AddressCell();
    std::string className() const override { return "AddressCell"; }
    static std::shared_ptr<AddressCell> create();

    std::shared_ptr<ui::View> addressBG, activityInfoBG, segView;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> ltitle, lactivityInfo;
};
