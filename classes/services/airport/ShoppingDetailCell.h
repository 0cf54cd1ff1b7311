#pragma once
// A shop's row: its logo, its name and its opening time.
#include <memory>

#include "classes/common/controls/CacheImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ShoppingDetailCell : public ui::TableViewCell {
public:
    // Built once the cell is owned: its views join it through its shared handle.
    static std::shared_ptr<ShoppingDetailCell> create();
    using ui::TableViewCell::TableViewCell;
    std::string className() const override { return "ShoppingDetailCell"; }
    std::shared_ptr<CacheImageView> imageView;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Label> description;

private:
    void build();
};
