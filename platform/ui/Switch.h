/*
 * Declares a control whose state is one flag and an optional tint, where touches arrive through
 * tapped, code uses setOn, and visibleText puts the flag into words.
 */
#pragma once
// An on/off switch; a tap flips it and sends ValueChanged.
#include <optional>

#include "platform/ui/Control.h"

namespace ui {

class Switch : public Control {
public:
    explicit Switch(Rect frame = {});
    std::string className() const override { return "Switch"; }
    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> c) { onTint_ = c; }
    std::string visibleText() const override { return on_ ? "on" : "off"; }

protected:
    void tapped(const Touch& t) override;

private:
    bool on_ = false;
    // Empty until a colour is set, and setting an empty optional clears it again.
    std::optional<Color> onTint_;
};

} // namespace ui
