/*
 * Keeps a background picture the size of its cell, in the cell's own coordinates, through later
 * frame changes.
 */
#include "classes/common/controls/ZQHorizentalCellView.h"

ZQHorizentalCellView::ZQHorizentalCellView(ui::Rect frame, std::string identifier)
    : ui::View(frame), identifier_(std::move(identifier)),
      bgImageView_(std::make_shared<ui::ImageView>(ui::Rect({0, 0}, frame.size))) {}

void ZQHorizentalCellView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // A reused cell is placed many times, but the picture goes in once.
    if (!bgImageView_->superview()) insertSubview(bgImageView_, 0);
}

void ZQHorizentalCellView::setFrame(ui::Rect frame) {
    ui::View::setFrame(frame);
    if (bgImageView_) bgImageView_->setFrame({{0, 0}, frame.size});
}
