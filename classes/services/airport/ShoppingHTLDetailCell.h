#pragma once
// A lodging's row: its logo, its name, its telephone and where it is in the terminal.
#include <memory>

#include "classes/common/controls/CacheImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ShoppingHTLDetailCell : public ui::TableViewCell {
public:
    // Built once the cell is owned: its views join it through its shared handle.
    static std::shared_ptr<ShoppingHTLDetailCell> create();
    using ui::TableViewCell::TableViewCell;
    std::string className() const override { return "ShoppingHTLDetailCell"; }
    std::shared_ptr<CacheImageView> imageView;
    std::shared_ptr<ui::Label> nameLab, telLab, addressLab;

private:
    void build();
};
