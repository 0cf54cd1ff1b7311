#pragma once
// A row of a transport line's detail: a title and its value, the value wrapping when long.
#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class AirPortTrafficNextCell : public ui::TableViewCell {
public:
    // Built once the cell is owned: its views join it through its shared handle.
    static std::shared_ptr<AirPortTrafficNextCell> create();
    using ui::TableViewCell::TableViewCell;
    std::string className() const override { return "AirPortTrafficNextCell"; }
    std::shared_ptr<ui::Label> titleLabel, nameLabel;

private:
    void build();
};
