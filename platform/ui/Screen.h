#pragma once
// The main screen: 320 x 568 points by default; 480 points high for the shorter phone.
#include "platform/ui/Geometry.h"

namespace ui {

class Screen {
public:
    static Rect bounds();
    static Rect applicationFrame(); // without the 20-point status bar
    static void setHeight(double h);
    static double scale() { return 2.0; }
    static void reset();
};

} // namespace ui
