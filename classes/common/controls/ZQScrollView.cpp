#include "classes/common/controls/ZQScrollView.h"

// The scroll view's own handling of a finger is its pan recogniser; the responder chain only
// carries the touch on to the strip, and only while the content is not being dragged.
void ZQScrollView::touchesBegan(const ui::Touches& touches) {
    if (isDragging()) return;
    if (auto next = nextResponder()) next->touchesBegan(touches);
}

void ZQScrollView::touchesEnded(const ui::Touches& touches) {
    if (isDragging()) return;
    if (auto next = nextResponder()) next->touchesEnded(touches);
}
