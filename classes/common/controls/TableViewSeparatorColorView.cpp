/*
 * Makes the row decorations as detached views; the caller adds them to its row.
 */
#include "classes/common/controls/TableViewSeparatorColorView.h"

ui::Color TableViewSeparatorColorView::separatorColor() { return ui::Color::rgb(200, 199, 204); }

std::shared_ptr<ui::View> TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect frame) {
    auto line = std::make_shared<ui::View>(frame);
    line->setBackgroundColor(separatorColor());
    return line;
}

// The fallback of 15 centres the 14-point arrow in a 44-point row: (44 - 14) / 2 = 15.
std::shared_ptr<ui::ImageView> TableViewSeparatorColorView::setTableViewRightArrow(int y) {
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect(296, y < 1 ? 15 : y, 9, 14));
    arrow->setImage(ui::Image::named("arrow_common.png"));
    return arrow;
}
