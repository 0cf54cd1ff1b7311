#pragma once
// Gives a thin view the look of the lists' separator lines.
#include <memory>

#include "platform/ui/View.h"

class UIViewFixedForLine {
public:
    static void fixedForHorizontalLine(ui::View& view);
    static void fixedForVerticalLine(ui::View& view);
    // A new separator line in `frame`.
    static std::shared_ptr<ui::View> horizontalLine(ui::Rect frame);
};
