#pragma once
// The green bar at the foot of the product choice screen and the seat map page: a caption with
// the amount on the left, and on the right the action's label over its button.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

struct ProductBar {
    static constexpr double kHeight = 50;

    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Label> caption, amount, action;
    std::shared_ptr<ui::Button> button;

    // At the foot of `parent`'s bounds, added to it.
    static ProductBar make(ui::View& parent, const std::string& caption, const std::string& action);
    // Back at the foot of the parent, once the screen's view has its final size; `above` (the
    // table or page) ends at the bar's top.
    void place(ui::View& above) const;
};
