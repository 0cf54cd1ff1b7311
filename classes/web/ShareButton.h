#pragma once
// A button that stacks its picture above its title.
#include "platform/ui/Button.h"

class ShareButton : public ui::Button {
public:
    using ui::Button::Button;
    std::string className() const override { return "ShareButton"; }
    void layoutSubviews() override;
};
