#pragma once
// A plain row of the waybill: caption on the left, value on the right (its height set by the
// screen from the value's measure).
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ExpressDetailCell : public ui::TableViewCell {
public:
    static constexpr double kValueX = 110;

    explicit ExpressDetailCell(std::string identifier = "ExpressDetailCell", double valueWidth = 196);
    std::string className() const override { return "ExpressDetailCell"; }

    // Adds the views (once the cell is owned); subclasses add theirs after.
    virtual void build();
    template <class Cell>
    static std::shared_ptr<Cell> create() {
        auto cell = std::make_shared<Cell>();
        cell->build();
        return cell;
    }

    std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }
    std::shared_ptr<ui::Label> valueLabel() const { return valueLabel_; }
    // Shows the row, the value `height` high.
    void show(const std::string& name, const std::string& value, double height);

protected:
    double valueWidth_;
    std::shared_ptr<ui::Label> nameLabel_, valueLabel_;
};
