/*
 * Lays out one form row in two steps: the constructor sets the cell's own look, and build then
 * creates the caption and the field and adds them to the content view.
 */
#include "classes/account/AccountFormCell.h"

#include "classes/common/controls/TableViewSeparatorColorView.h"

AccountFormCell::AccountFormCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setFrame(ui::Rect(0, 0, 320, 44));
    setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// Until this has run, captionLabel() and field() return null. Each call adds a new pair of views,
// so call it once per cell.
void AccountFormCell::build(ui::Rect captionFrame, ui::Rect fieldFrame) {
    const auto grey = ui::Color::rgb(68, 68, 68);
    captionLabel_ = std::make_shared<ui::Label>(captionFrame);
    captionLabel_->setBackgroundColor(ui::Color::clear());
    captionLabel_->setTextColor(grey);
    captionLabel_->setFont(ui::Font::system(16));
    field_ = std::make_shared<ui::TextField>(fieldFrame);
    field_->setTextColor(grey);
    contentView()->addSubview(captionLabel_);
    contentView()->addSubview(field_);
}

void AccountFormCell::addSeparator(ui::Rect frame) {
    contentView()->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(frame));
}
