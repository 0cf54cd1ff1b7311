/*
 * Lays out a row once for a given height and then fills it with a caption, a field owned elsewhere
 * and an optional arrow. create must be used to get a working cell, because show relies on the
 * views and the height that build sets.
 */
#include "classes/passengers/proof/TovaneCertificationCell.h"

#include "classes/common/controls/TableViewSeparatorColorView.h"

namespace {
const ui::Color kTovaneCellText = ui::Color::rgb(68, 68, 68);
constexpr double kTovaneFieldHeight = 21;
} // namespace

TovaneCertificationCell::TovaneCertificationCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

std::shared_ptr<TovaneCertificationCell> TovaneCertificationCell::create(const std::string& reuseIdentifier,
                                                                         double height) {
    auto cell = std::make_shared<TovaneCertificationCell>(reuseIdentifier);
    cell->build(height);
    return cell;
}

void TovaneCertificationCell::build(double height) {
    height_ = height;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Centres the caption: a row 44 high puts it at (44 - 21) / 2 = 11.5.
    auto title = std::make_shared<ui::Label>(ui::Rect(15, (height - kTovaneFieldHeight) / 2, 85, kTovaneFieldHeight));
    title->setTextColor(kTovaneCellText);
    title->setFont(ui::Font::system(14));
    contentView()->addSubview(title);
    titleLabel_ = title;
    // The cast drops the fraction, so heights 44 and 45 both put the arrow at 15.
    auto arrow = TableViewSeparatorColorView::setTableViewRightArrow(static_cast<int>(height / 2 - 7));
    arrow->setHidden(true);
    contentView()->addSubview(arrow);
    arrowImage_ = arrow;
}

void TovaneCertificationCell::show(const std::string& caption, const std::shared_ptr<ui::TextField>& field, bool arrow) {
    if (auto title = titleLabel()) title->setText(caption);
    if (auto image = arrowImage()) image->setHidden(!arrow);
    // A field from an earlier call is taken out first, or two fields would lie over each other.
    // The same field shown again stays in place.
    if (auto old = numberText(); old && old != field) old->removeFromSuperview();
    numberText_ = field;
    // With no field the row shows its caption alone, and numberText() is already null.
    if (!field) return;
    auto frame = field->frame();
    // Only the vertical position changes; the form's own left edge and size are kept.
    frame.origin.y = (height_ - kTovaneFieldHeight) / 2;
    field->setFrame(frame);
    contentView()->addSubview(field);
}
