/*
 * Turns touches into control events and delivers them to the registered actions. A touch that
 * begins on an enabled control starts tracking, and moves, end and cancel are ignored without it.
 * Each handler updates the highlight and sends its events through sendActionsForControlEvents().
 * Events are bit masks, so one entry can listen for several.
 */
#include "platform/ui/Control.h"

namespace ui {

// Bits combine, so a disabled control that is also selected reports both.
unsigned Control::state() const {
    unsigned s = StateNormal;
    if (highlighted_) s |= StateHighlighted;
    if (!enabled_) s |= StateDisabled;
    if (selected_) s |= StateSelected;
    return s;
}

void Control::addAction(unsigned events, Action action) {
    Entry e;
    e.events = events;
    e.action = std::move(action);
    actions_.push_back(std::move(e));
}

void Control::addAction(unsigned events, std::function<void()> action) {
    addAction(events, Action([a = std::move(action)](Control&) { a(); }));
}

void Control::addTarget(const std::shared_ptr<void>& target, unsigned events, Action action) {
    Entry e;
    e.events = events;
    e.action = std::move(action);
    e.hasTarget = true;
    e.target = target;
    // The raw address is kept only for comparison, so removeTarget() can still match the entry
    // after the target is gone.
    e.targetKey = target.get();
    actions_.push_back(std::move(e));
}

// Clears only the given event bits and drops an entry once none remain: one registered for
// TouchDown and TouchUpInside survives removal of TouchDown. A null target matches every entry.
void Control::removeTarget(const void* target, unsigned events) {
    for (auto it = actions_.begin(); it != actions_.end();) {
        if ((target == nullptr || it->targetKey == target) && (it->events & events)) {
            it->events &= ~events;
            if (it->events == 0) {
                it = actions_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Control::removeAllActions(unsigned events) {
    for (auto it = actions_.begin(); it != actions_.end();) {
        it->events &= ~events;
        if (it->events == 0) it = actions_.erase(it);
        else ++it;
    }
}

std::size_t Control::actionCount(unsigned events) const {
    std::size_t n = 0;
    for (const auto& e : actions_)
        if (e.events & events) ++n;
    return n;
}

unsigned Control::allControlEvents() const {
    unsigned m = 0;
    for (const auto& e : actions_) m |= e.events;
    return m;
}

void Control::sendActionsForControlEvents(unsigned events) {
    // Held until the loop ends, so an action that releases the control's last other owner does not
    // destroy it midway.
    auto keep = selfAs<Control>();
    // Because of the copy, an action removed during the round still runs in it, and one added
    // waits for the next.
    auto list = actions_; // an action may change the list
    for (auto& e : list) {
        // One overlapping bit is enough, and an entry runs once even when both TouchDown and
        // TouchDownRepeat match.
        if (!(e.events & events)) continue;
        if (e.hasTarget && e.target.expired()) continue;
        e.action(*this);
    }
}

void Control::touchesBegan(const Touches& t) {
    if (!enabled_ || t.empty()) return;
    tracking_ = true;
    inside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(t.front().tapCount > 1 ? (TouchDown | TouchDownRepeat) : TouchDown);
}

void Control::touchesMoved(const Touches& t) {
    if (!tracking_ || t.empty()) return;
    bool inside = pointInside(t.front().locationInView(this));
    // Sent only when the finger crosses the edge, and ahead of the matching inside or outside drag
    // event.
    if (inside != inside_) sendActionsForControlEvents(inside ? TouchDragEnter : TouchDragExit);
    inside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? TouchDragInside : TouchDragOutside);
}

void Control::touchesEnded(const Touches& t) {
    if (!tracking_ || t.empty()) return;
    // Tracking and highlight are cleared before any action runs, so actions see the touch as
    // finished.
    tracking_ = false;
    setHighlighted(false);
    bool inside = pointInside(t.front().locationInView(this));
    if (inside) {
        // Runs before the event is sent, so whatever it changes is in place when the TouchUpInside
        // actions run.
        tapped(t.front());
        sendActionsForControlEvents(TouchUpInside);
    } else {
        sendActionsForControlEvents(TouchUpOutside);
    }
}

void Control::touchesCancelled(const Touches&) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(TouchCancel);
}

} // namespace ui
