#pragma once
// A row of the personal-information form: a cell holding its one text field.
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class ChangInfoCell : public ui::TableViewCell {
public:
    ChangInfoCell();
    std::string className() const override { return "ChangInfoCell"; }
    std::shared_ptr<ui::TextField> myTextField() const { return myTextField_; }

private:
    std::shared_ptr<ui::TextField> myTextField_;
};
