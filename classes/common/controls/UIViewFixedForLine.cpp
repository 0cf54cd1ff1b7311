/*
 * Styles thin views as separator lines, taking the colour from TableViewSeparatorColorView so that
 * both kinds of line match. Horizontal and vertical lines get the same style; direction and
 * thickness come from the view's frame alone.
 */
#include "classes/common/controls/UIViewFixedForLine.h"

#include "classes/common/controls/TableViewSeparatorColorView.h"

namespace {
void styleLine(ui::View& view) {
    view.setBackgroundColor(TableViewSeparatorColorView::separatorColor());
    auto& layer = view.layer();
    layer.setShadowColor(ui::Color::black());
    layer.setShadowOpacity(1);
    layer.setShadowRadius(0.2);
    layer.setShadowOffset({0, 0});
    layer.setMasksToBounds(true);
}
} // namespace

void UIViewFixedForLine::fixedForHorizontalLine(ui::View& view) { styleLine(view); }

std::shared_ptr<ui::View> UIViewFixedForLine::horizontalLine(ui::Rect frame) {
    auto line = std::make_shared<ui::View>(frame);
    fixedForHorizontalLine(*line);
    return line;
}
void UIViewFixedForLine::fixedForVerticalLine(ui::View& view) { styleLine(view); }
