/*
 * Builds a settings row at fixed positions for a 320 by 44 cell and hands out its views for the
 * table's owner to fill.
 */
#include "classes/shell/settings/SettingViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The identifier passed here is the one the settings table dequeues by, so both must stay the
// same.
SettingViewCell::SettingViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<SettingViewCell> SettingViewCell::create() {
    auto cell = std::make_shared<SettingViewCell>();
    cell->setFrame({0, 0, 320, 44});
    auto content = cell->contentView();
    cell->titleLab_ = std::make_shared<ui::Label>(ui::Rect(15, 12, 160, 20));
    cell->titleLab_->setFont(ui::Font::named("Arial", 15));
    cell->titleLab_->setTextColor(ui::Color::rgb(68, 68, 68));
    cell->titleLab_->setBackgroundColor(ui::Color::clear());
    content->addSubview(cell->titleLab_);
    cell->valueLab_ = std::make_shared<ui::Label>(ui::Rect(140, 12, 140, 20));
    cell->valueLab_->setFont(ui::Font::named("Arial", 14));
    cell->valueLab_->setTextColor(ui::Color::rgb(136, 136, 136));
    cell->valueLab_->setTextAlignment(ui::TextAlignment::Right);
    // The value starts at x 140 while the title runs to 175, so clear backgrounds keep one label
    // from covering the other.
    cell->valueLab_->setBackgroundColor(ui::Color::clear());
    content->addSubview(cell->valueLab_);
    cell->nextImage_ = std::make_shared<ui::ImageView>(ui::Image::named("nextImage.png"));
    cell->nextImage_->setFrame({292, 15, 8, 14});
    content->addSubview(cell->nextImage_);
    // Y 43 with height 1 takes the last point of the 44-point row.
    cell->line_ = std::make_shared<ui::View>(ui::Rect(15, 43, 305, 1));
    cell->line_->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    content->addSubview(cell->line_);
    return cell;
}
