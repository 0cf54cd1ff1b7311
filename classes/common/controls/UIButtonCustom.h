#pragma once
// A button that carries a number (the share panel's channel buttons).
#include "platform/ui/Button.h"

class UIButtonCustom : public ui::Button {
public:
    using ui::Button::Button;
    std::string className() const override { return "UIButtonCustom"; }

    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }

private:
    int index_ = 0;
};
