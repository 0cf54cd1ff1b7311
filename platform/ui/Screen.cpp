/*
 * Keeps the screen height in one atomic; both rectangles derive from it, so 568 gives an
 * application frame 548 high.
 */
#include "platform/ui/Screen.h"

#include <atomic>

namespace ui {

namespace {
std::atomic<double> g_height{568};
}

Rect Screen::bounds() { return {0, 0, 320, g_height.load()}; }
Rect Screen::applicationFrame() { return {0, 20, 320, g_height.load() - 20}; }
void Screen::setHeight(double h) { g_height = h; }
void Screen::reset() { g_height = 568; }

} // namespace ui
