/*
 * Decides whether a tap gesture may have a touch by walking up from the touched view in search of
 * a button.
 */
#include "classes/common/controls/TapOutsideButtons.h"

#include "platform/ui/Button.h"
#include "platform/ui/Touch.h"

// The touch holds its view weakly; once that view is gone the answer is false and the gesture
// takes the touch.
bool TapOutsideButtons::onButton(const ui::Touch& t) {
    for (auto v = t.view.lock(); v; v = v->superview())
        if (std::dynamic_pointer_cast<ui::Button>(v)) return true;
    return false;
}

bool TapOutsideButtons::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& t) { return !onButton(t); }
