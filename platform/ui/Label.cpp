/*
 * Measures a label's text for layout and draws it in its current colour.
 */
#include "platform/ui/Label.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

Label::Label(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string t) {
    text_ = std::move(t);
    setNeedsDisplay();
}

Size Label::sizeThatFits(Size s) const {
    // A single line is measured with width 0, whatever was offered; other line counts use the
    // offered width, or the preferred one when the offer is not positive.
    double maxW = lines_ == 1 ? 0 : (s.width > 0 ? s.width : preferredMaxWidth_);
    return TextMetrics::measure(text_, font_, maxW, lines_);
}

void Label::draw(GraphicsContext& ctx, Rect rect) {
    if (text_.empty()) return;
    Color c = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    ctx.drawText(text_, rect, font_, c);
}

} // namespace ui
