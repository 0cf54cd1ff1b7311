#pragma once
// The 44-point row of an offer chosen by a switch: icon, description and the switch, on
// exactly when the offer's `selectDefault` is 1.
#include "classes/flights/products/IncrementSelectCell.h"
#include "platform/ui/Switch.h"

class IncrementSelectSwitchCell : public IncrementSelectCell {
public:
    using IncrementSelectCell::IncrementSelectCell;
    std::string className() const override { return "incrementSelectSwitchCell"; }
    static std::shared_ptr<IncrementSelectSwitchCell> make();

    void update() override;
    std::shared_ptr<ui::Switch> incrementServiceSwitch() const { return switch_; }
    std::shared_ptr<ui::View> splitImageView() const { return splitImageView_; }

protected:
    std::shared_ptr<ui::ImageView> iconView() const override { return logo_; }

private:
    std::shared_ptr<ui::ImageView> logo_;
    std::shared_ptr<ui::Switch> switch_;
    std::shared_ptr<ui::View> splitImageView_;
};
