#pragma once
// A failed status with a reason: the status row with a button that shows the reason.
#include <memory>

#include "classes/express/ExpressStatusCell.h"
#include "platform/ui/Button.h"

class ExpressFailCell : public ExpressStatusCell {
public:
    ExpressFailCell();
    std::string className() const override { return "ExpressFailCell"; }
    void build() override;

    std::shared_ptr<ui::Button> checkButton() const { return checkButton_; }

private:
    std::shared_ptr<ui::Button> checkButton_;
};
