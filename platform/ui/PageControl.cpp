/*
 * Tracks a current page that the setters clamp to 0 through pages_ - 1, or to 0 without pages.
 */
#include "platform/ui/PageControl.h"

namespace ui {

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    // Shrinking from 5 pages to 3 moves page 4 to 2.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
}

void PageControl::setCurrentPage(int p) { current_ = std::clamp(p, 0, std::max(0, pages_ - 1)); }

void PageControl::tapped(const Touch& t) {
    Point p = t.locationInView(this);
    int next = p.x >= bounds().width() / 2 ? current_ + 1 : current_ - 1;
    // A tap beyond either end sends no event.
    if (next < 0 || next >= pages_) return;
    current_ = next;
    sendActionsForControlEvents(ValueChanged);
}

std::string PageControl::visibleText() const {
    if (pages_ == 0 || (hidesSingle_ && pages_ == 1)) return {};
    return "page " + std::to_string(current_ + 1) + "/" + std::to_string(pages_);
}

} // namespace ui
