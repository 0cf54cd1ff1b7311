/*
 * Gives the view tree its coordinate arithmetic. A Rect may carry a negative size: the min and max
 * edges put the corners in order, while x(), width() and the other plain accessors return what was
 * stored. Transforms treat a point as a row vector, so in a chain of concat calls the leftmost
 * transform acts first.
 */
#pragma once
// Points, sizes, rectangles, edge insets and affine transforms, in points, as the screens use
// them. Plain values with the few operations the view tree needs.
#include <cmath>
#include <string>

#include "platform/foundation/EdgeInsets.h"

namespace ui {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // For x 10 and width -4 this gives 6, and maxX() gives 10.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // The far edges are excluded, so two rectangles side by side do not both claim a point on
    // their shared edge.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() &&
               o.minY() < maxY();
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    // Negative insets grow the rectangle. Insets that are too large are not stopped at zero: width
    // 10 with dx 6 becomes -2, which isEmpty() reports as empty.
    Rect insetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    bool operator==(const Rect&) const = default;
    std::string toString() const;
};

inline Rect rectIntersection(const Rect& a, const Rect& b) {
    double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that merely touch give the zero rectangle at the origin, not an empty one at the
    // place of contact.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

using EdgeInsets = foundation::EdgeInsets;

// a b 0 / c d 0 / tx ty 1, as the platform's two-dimensional transforms.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform rotation(double angle) {
        return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
    }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    // this, then o (the platform's concat order).
    AffineTransform concat(const AffineTransform& o) const {
        // Order matters: scale(2, 2).concat(translation(5, 0)) takes x 1 to 2 and then 7, while
        // the reverse order takes it to 6 and then 12.
        return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
                c * o.b + d * o.d,       tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    // The new step goes in front of the existing transform, here and in the two methods below:
    // translation(10, 0).scaled(2, 2) takes x 1 to 2 and then 12, leaving the offset unscaled.
    AffineTransform rotated(double angle) const { return rotation(angle).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool isIdentity() const { return *this == AffineTransform{}; }
    double rotationAngle() const { return std::atan2(b, a); }
    // The length of the first row, so the sign is lost: scale(-2, 1) gives 2 here and an angle of
    // pi above.
    double scaleX() const { return std::sqrt(a * a + b * b); }
    bool operator==(const AffineTransform&) const = default;
};

// Rounds tiny floating errors away when comparing computed geometry.
inline bool nearlyEqual(double x, double y, double eps = 1e-6) { return std::fabs(x - y) <= eps; }

} // namespace ui
