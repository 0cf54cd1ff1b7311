#pragma once
// The 156-point row of a web-page offer with a notice: the notice on top (white text on the
// screen's grey), the product below it with its description, and the button that opens the
// page, carrying the choice text.
#include "classes/flights/products/IncrementSelectCell.h"

class IncrementSelectButtonTipCell : public IncrementSelectCell {
public:
    using IncrementSelectCell::IncrementSelectCell;
    std::string className() const override { return "IncrementSelectButtonTipCell"; }
    static std::shared_ptr<IncrementSelectButtonTipCell> make();

    void update() override;
    std::shared_ptr<ui::Button> clickButton() const override { return clickButton_; }
    std::shared_ptr<ui::Label> suggestionLabel() const { return suggestionLabel_; }
    std::shared_ptr<ui::Label> tipContentLabel() const { return tipContentLabel_; }
    std::shared_ptr<ui::View> spliteView() const { return spliteView_; }

protected:
    std::shared_ptr<ui::ImageView> iconView() const override { return iconView_; }

private:
    std::shared_ptr<ui::View> tipView_, cellView_;
    std::shared_ptr<ui::ImageView> iconView_, tipIcon_;
    std::shared_ptr<ui::Label> tipContentLabel_, suggestionLabel_;
    std::shared_ptr<ui::Button> clickButton_;
    std::shared_ptr<ui::View> spliteView_;
};
