/*
 * Builds a row whose back view is added before the title and field, so that it lies beneath them.
 */
#include "classes/account/register/QuickRegistCell.h"

std::shared_ptr<QuickRegistCell> QuickRegistCell::create() {
    auto cell = std::make_shared<QuickRegistCell>();
    cell->backView_ = std::make_shared<ui::View>(ui::Rect(100, 4, 210, 36));
    cell->contentView()->addSubview(cell->backView_);
    // The field spans 105 to 305 inside the back view's 100 to 310, leaving 5 at each side.
    cell->build(ui::Rect(15, 0, 85, 44), ui::Rect(105, 4, 200, 36));
    cell->myTextField()->setTextColor(ui::Color::white(0.267));
    return cell;
}

void QuickRegistCell::hideInput() {
    field()->setHidden(true);
    backView_->setHidden(true);
}
