#pragma once
// The base of buttons, switches, fields and the other controls: state flags and actions per
// control event, sent when a touch or a value change calls for them.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

enum ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x0FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};

enum ControlState : unsigned { StateNormal = 0, StateHighlighted = 1, StateDisabled = 2, StateSelected = 4 };

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    using View::View;
    std::string className() const override { return "Control"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) { selected_ = s; }
    bool accessibilitySelected() const override { return selected_; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; }
    unsigned state() const;
    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; }
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) { vAlign_ = a; }

    // An action runs for any of the events in the mask. With a target, the action runs only
    // while the target lives, and removeTarget() drops it.
    void addAction(unsigned events, Action action);
    void addAction(unsigned events, std::function<void()> action);
    void addTarget(const std::shared_ptr<void>& target, unsigned events, Action action);
    void removeTarget(const void* target, unsigned events = AllEvents);
    void removeAllActions(unsigned events = AllEvents);
    std::size_t actionCount(unsigned events) const;
    unsigned allControlEvents() const;
    void sendActionsForControlEvents(unsigned events);

    // Touch tracking: down, drags, up inside or outside, cancel.
    void touchesBegan(const Touches& t) override;
    void touchesMoved(const Touches& t) override;
    void touchesEnded(const Touches& t) override;
    void touchesCancelled(const Touches& t) override;

protected:
    // What a completed tap inside does beyond TouchUpInside (a switch toggles...).
    virtual void tapped(const Touch& /*t*/) {}

private:
    struct Entry {
        unsigned events = 0;
        Action action;
        bool hasTarget = false;
        std::weak_ptr<void> target;
        const void* targetKey = nullptr;
    };
    std::vector<Entry> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool inside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

} // namespace ui
