/*
 * A tap flips the flag before the event goes out, so handlers read the new value, while setOn
 * changes it without an event.
 */
#include "platform/ui/Switch.h"

namespace ui {

// Takes only the position from the given frame; the size is fixed at 51 by 31.
Switch::Switch(Rect frame) : Control(Rect(frame.x(), frame.y(), 51, 31)) {}

void Switch::setOn(bool on, bool) { on_ = on; }

void Switch::tapped(const Touch&) {
    on_ = !on_;
    sendActionsForControlEvents(ValueChanged);
}

} // namespace ui
