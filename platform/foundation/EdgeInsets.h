#pragma once
// The four edges of a rectangle's inside margin, in points: what a view keeps clear and what a
// stretched picture keeps unstretched.

namespace foundation {

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

} // namespace foundation
