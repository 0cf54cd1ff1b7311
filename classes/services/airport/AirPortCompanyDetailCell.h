#pragma once
// A row of the airline detail or the telephone list: a title and a value that takes taps.
#include <memory>

#include "classes/common/controls/RichTextLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class AirPortCompanyDetailCell : public ui::TableViewCell {
public:
    // Built once the cell is owned: its views join it through its shared handle.
    static std::shared_ptr<AirPortCompanyDetailCell> create();
    using ui::TableViewCell::TableViewCell;
    std::string className() const override { return "AirPortCompanyDetailCell"; }
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<RichTextLabel> contentLabel;

private:
    void build();
};
