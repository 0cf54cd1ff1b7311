/*
 * Formats a rectangle as (x,y,width,height), with values closer to zero than 1e-9 printed as 0,
 * never -0.
 */
#include "platform/ui/Geometry.h"

#include <cstdio>

namespace ui {

namespace {
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return buf;
}
} // namespace

std::string Rect::toString() const {
    return "(" + num(origin.x) + "," + num(origin.y) + "," + num(size.width) + "," + num(size.height) + ")";
}

} // namespace ui
