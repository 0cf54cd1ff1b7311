/*
 * Frames a label in green and builds an inset inner label in the same colour, which is attached
 * when the view is placed.
 */
#include "classes/common/controls/ZQActivityLabel.h"

ZQActivityLabel::ZQActivityLabel(ui::Rect frame) : ui::Label(frame) {
    const ui::Color green = ui::Color::rgb(0, 191, 0);
    layer().setBorderWidth(1);
    layer().setBorderColor(green);
    textLabel_ = std::make_shared<ui::Label>(ui::Rect(4, 2, frame.width() - 8, frame.height() - 4));
    textLabel_->setBackgroundColor(ui::Color::clear());
    textLabel_->setTag(1);
    textLabel_->setNumberOfLines(10);
    textLabel_->setTextColor(green);
}

void ZQActivityLabel::didMoveToSuperview() {
    ui::Label::didMoveToSuperview();
    // An owner may have set the inner label to null, and a repeated placement must not add it
    // twice.
    if (textLabel_ && !textLabel_->superview()) addSubview(textLabel_);
}
