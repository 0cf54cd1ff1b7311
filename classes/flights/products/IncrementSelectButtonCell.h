#pragma once
// The 44-point row of an offer chosen on a list picker or a web page: icon, description, and on
// the right the button that opens the choice, which carries the choice text.
#include "classes/flights/products/IncrementSelectCell.h"

class IncrementSelectButtonCell : public IncrementSelectCell {
public:
    using IncrementSelectCell::IncrementSelectCell;
    std::string className() const override { return "IncrementSelectButtonCell"; }
    static std::shared_ptr<IncrementSelectButtonCell> make();

    void update() override;
    std::shared_ptr<ui::Button> clickButton() const override { return clickButton_; }
    std::shared_ptr<ui::Label> suggestionLabel() const { return suggestionLabel_; }
    std::shared_ptr<ui::View> splitImageView() const { return splitImageView_; }

protected:
    std::shared_ptr<ui::ImageView> iconView() const override { return incrementLogo_; }

private:
    std::shared_ptr<ui::ImageView> incrementLogo_;
    std::shared_ptr<ui::Button> clickButton_;
    std::shared_ptr<ui::Label> suggestionLabel_;
    std::shared_ptr<ui::View> splitImageView_;
};
