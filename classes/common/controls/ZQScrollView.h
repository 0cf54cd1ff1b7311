#pragma once
// The strip's scroll view: a touch that begins or ends while it is not being dragged also
// reaches the strip, so that a tap on a cell selects it.
#include "platform/ui/ScrollView.h"

class ZQScrollView : public ui::ScrollView {
public:
    using ui::ScrollView::ScrollView;
    std::string className() const override { return "ZQScrollView"; }

    void touchesBegan(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
};
