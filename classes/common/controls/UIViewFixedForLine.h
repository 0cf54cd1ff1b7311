#pragma once
// Gives a thin view the look of the lists' separator lines.
#include "platform/ui/View.h"

class UIViewFixedForLine {
public:
    static void fixedForHorizontalLine(ui::View& view);
    static void fixedForVerticalLine(ui::View& view);
};
