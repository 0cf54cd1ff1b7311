#pragma once
// The root view of a flight-status list screen: it tells its screen when the navigation stack
// or tab bar has given it its size, so that the lists end where the view ends.
#include <functional>

#include "platform/ui/View.h"

class StatusRootView : public ui::View {
public:
    using ui::View::View;
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout) onLayout();
    }
};
