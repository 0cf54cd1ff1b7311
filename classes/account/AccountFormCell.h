#pragma once
// A row of the account forms (registration, password reset and change): a caption at the left
// and a text field at the right, both grey 68/255, on white and without selection. The forms'
// own cells add only their names and what else their rows hold.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class AccountFormCell : public ui::TableViewCell {
public:
    explicit AccountFormCell(std::string reuseIdentifier);
    std::string className() const override { return "AccountFormCell"; }

    // Builds the caption and the field (which need the cell already shared).
    void build(ui::Rect captionFrame, ui::Rect fieldFrame);
    std::shared_ptr<ui::Label> captionLabel() const { return captionLabel_; }
    std::shared_ptr<ui::TextField> field() const { return field_; }
    // A 1-point separator line in RGB(200,199,204).
    void addSeparator(ui::Rect frame);

private:
    std::shared_ptr<ui::Label> captionLabel_;
    std::shared_ptr<ui::TextField> field_;
};
