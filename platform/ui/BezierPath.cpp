/*
 * Records a path as a list of elements and derives the rest from that list on demand. The building
 * calls append an element and move current_ along, while start_ remembers where close() goes back
 * to. flatten() replays the elements into points, and length() and pointAtFraction() both measure
 * that polyline, so the two agree with each other. Arc direction is settled in sweep(), which
 * addArc() and flatten() share so that the current point matches the end of the drawn arc.
 */
#include "platform/ui/BezierPath.h"

#include <cmath>
#include <cstdio>

namespace ui {

namespace {
constexpr double kPi = 3.14159265358979323846;
Point arcPoint(double cx, double cy, double r, double a) { return {cx + r * std::cos(a), cy + r * std::sin(a)}; }
// Signed angle to travel from start to end: not negative when clockwise, not positive otherwise.
// Going from 0 to 3π/2 counterclockwise gives 3π/2 - 2π = -π/2. Equal angles give 0, not a full
// turn, and a sweep of more than one turn in the right direction is kept as it is.
double sweep(double start, double end, bool clockwise) {
    double s = end - start;
    if (clockwise) {
        while (s < 0) s += 2 * kPi;
    } else {
        while (s > 0) s -= 2 * kPi;
    }
    return s;
}
} // namespace

BezierPath BezierPath::rect(Rect r) {
    BezierPath p;
    p.moveTo(r.origin);
    p.lineTo({r.maxX(), r.minY()});
    p.lineTo({r.maxX(), r.maxY()});
    p.lineTo({r.minX(), r.maxY()});
    p.close();
    return p;
}

BezierPath BezierPath::oval(Rect r) {
    BezierPath p;
    double rad = std::min(r.width(), r.height()) / 2;
    p.moveTo({r.midX() + rad, r.midY()});
    p.addArc(r.center(), rad, 0, 2 * kPi, true);
    p.close();
    return p;
}

BezierPath BezierPath::arc(Point center, double radius, double start, double end, bool clockwise) {
    BezierPath p;
    // The Move sets start_ to the arc's first point, so a later close() comes back there.
    p.moveTo(arcPoint(center.x, center.y, radius, start));
    p.addArc(center, radius, start, end, clockwise);
    return p;
}

void BezierPath::moveTo(Point p) {
    elements_.push_back({Element::Move, {p.x, p.y}});
    start_ = current_ = p;
}

void BezierPath::lineTo(Point p) {
    elements_.push_back({Element::Line, {p.x, p.y}});
    current_ = p;
}

void BezierPath::addArc(Point c, double r, double start, double end, bool clockwise) {
    elements_.push_back({Element::Arc, {c.x, c.y, r, start, end, clockwise ? 1.0 : 0.0}});
    current_ = arcPoint(c.x, c.y, r, start + sweep(start, end, clockwise));
}

void BezierPath::curveTo(Point end, Point cp1, Point cp2) {
    // Stored with the control points first and the end last, unlike the parameter order; flatten()
    // and describe() rely on the end being at v[4] and v[5].
    elements_.push_back({Element::Curve, {cp1.x, cp1.y, cp2.x, cp2.y, end.x, end.y}});
    current_ = end;
}

void BezierPath::close() {
    elements_.push_back({Element::Close, {}});
    current_ = start_;
}

void BezierPath::append(const BezierPath& other) {
    for (const auto& e : other.elements_) elements_.push_back(e);
    current_ = other.current_;
}

std::vector<Point> BezierPath::flatten() const {
    std::vector<Point> pts;
    Point start, cur;
    for (const auto& e : elements_) {
        switch (e.kind) {
        case Element::Move:
            cur = start = {e.v[0], e.v[1]};
            pts.push_back(cur);
            break;
        case Element::Line:
            cur = {e.v[0], e.v[1]};
            pts.push_back(cur);
            break;
        case Element::Arc: {
            double s = sweep(e.v[3], e.v[4], e.v[5] != 0);
            Point first = arcPoint(e.v[0], e.v[1], e.v[2], e.v[3]);
            // A path that is not already at the arc's first point gets a straight line to it; the
            // exact comparison avoids a doubled point.
            if (pts.empty() || !(pts.back() == first)) pts.push_back(first);
            // Steps are about π/32 each with a minimum of 4, so a quarter turn gives 16 segments
            // and a full turn 64.
            int n = std::max(4, int(std::fabs(s) / (kPi / 32)));
            for (int i = 1; i <= n; ++i) pts.push_back(arcPoint(e.v[0], e.v[1], e.v[2], e.v[3] + s * i / n));
            cur = pts.back();
            break;
        }
        case Element::Curve: {
            Point p0 = cur;
            // Starts at 1 because t = 0 is p0, where the path already stands. At i = 8 the weights
            // are 1/8, 3/8, 3/8 and 1/8; at i = 16, u is 0 and the point is the curve's end.
            for (int i = 1; i <= 16; ++i) {
                double t = i / 16.0, u = 1 - t;
                pts.push_back({u * u * u * p0.x + 3 * u * u * t * e.v[0] + 3 * u * t * t * e.v[2] + t * t * t * e.v[4],
                               u * u * u * p0.y + 3 * u * u * t * e.v[1] + 3 * u * t * t * e.v[3] + t * t * t * e.v[5]});
            }
            cur = pts.back();
            break;
        }
        case Element::Close:
            if (!(cur == start)) pts.push_back(start);
            cur = start;
            break;
        }
    }
    return pts;
}

// Sums straight chords, so a curved path measures slightly short. With fewer than two points the
// loop does not run and the result is 0.
double BezierPath::length() const {
    auto pts = flatten();
    double len = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) len += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    return len;
}

// Walks the polyline until the wanted distance falls inside a segment, then interpolates there.
// For (0,0), (3,0), (3,4) and f = 0.5, the total is 7 and want is 3.5; the second segment starts
// at 3, so t = 0.5 / 4 = 0.125 and the result is (3, 0.5).
Point BezierPath::pointAtFraction(double f) const {
    auto pts = flatten();
    if (pts.empty()) return {};
    f = std::clamp(f, 0.0, 1.0);
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    double want = total * f, walked = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        double seg = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        // Segments of no length are passed over, which keeps the division below from dividing by
        // zero.
        if (walked + seg >= want && seg > 0) {
            double t = (want - walked) / seg;
            return {pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t, pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t};
        }
        walked += seg;
    }
    // Reached when the path has no length, such as a single Move.
    return pts.back();
}

std::string BezierPath::describe() const {
    std::string out;
    char buf[160];
    for (const auto& e : elements_) {
        switch (e.kind) {
        case Element::Move: std::snprintf(buf, sizeof buf, "M %g %g;", e.v[0], e.v[1]); break;
        case Element::Line: std::snprintf(buf, sizeof buf, "L %g %g;", e.v[0], e.v[1]); break;
        case Element::Arc:
            std::snprintf(buf, sizeof buf, "A %g %g r%g %g..%g%s;", e.v[0], e.v[1], e.v[2], e.v[3], e.v[4],
                          e.v[5] != 0 ? " cw" : "");
            break;
        case Element::Curve: std::snprintf(buf, sizeof buf, "C %g %g;", e.v[4], e.v[5]); break;
        case Element::Close: std::snprintf(buf, sizeof buf, "Z;"); break;
        }
        out += buf;
    }
    return out;
}

} // namespace ui
