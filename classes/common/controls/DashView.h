#pragma once
// The bordered, shadowed panel of a boarding-pass cell with its blue strip along the bottom.
#include <memory>

#include "platform/ui/View.h"

class DashView : public ui::View {
public:
    explicit DashView(ui::Rect frame = {});
    std::string className() const override { return "DashView"; }
    // Children join the view once it is owned (the platform links a child to its parent through
    // the parent's shared handle), that is when the view itself is placed.
    void didMoveToSuperview() override;

private:
    std::shared_ptr<ui::View> strip_;
};
