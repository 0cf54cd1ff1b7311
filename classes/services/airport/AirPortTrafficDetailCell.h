#pragma once
// A transport line's row: line, start stop, terminus and operating hours in four columns.
#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class AirPortTrafficDetailCell : public ui::TableViewCell {
public:
    // Built once the cell is owned: its views join it through its shared handle.
    static std::shared_ptr<AirPortTrafficDetailCell> create();
    using ui::TableViewCell::TableViewCell;
    std::string className() const override { return "AirPortTrafficDetailCell"; }
    std::shared_ptr<ui::Label> lineNameLabel, fromLabel, toLabel, operTimeLabel;

private:
    void build();
};
