#pragma once
// One row of the settings list: a title on the left, the current value on the right, the
// disclosure arrow and the separator under the row (44 points high).
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class SettingViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "SettingCellIdentifier";

    SettingViewCell();
    std::string className() const override { return "SettingViewCell"; }
    // Builds the row's views; a cell is made by create(), not the constructor alone.
    static std::shared_ptr<SettingViewCell> create();

    std::shared_ptr<ui::Label> titleLab() const { return titleLab_; }
    std::shared_ptr<ui::Label> valueLab() const { return valueLab_; }
    std::shared_ptr<ui::ImageView> nextImage() const { return nextImage_; }
    std::shared_ptr<ui::View> line() const { return line_; }

private:
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Label> valueLab_;
    std::shared_ptr<ui::ImageView> nextImage_;
    std::shared_ptr<ui::View> line_;
};
