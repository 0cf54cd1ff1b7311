#pragma once
// A path of lines, arcs and curves: drawn through a GraphicsContext and followed by key-frame
// animations (flattened into points, measured by length).
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

class BezierPath {
public:
    struct Element {
        enum Kind { Move, Line, Arc, Curve, Close } kind;
        std::vector<double> v; // Move/Line: x y; Arc: cx cy r start end clockwise; Curve: 6 values
    };

    static BezierPath rect(Rect r);
    static BezierPath oval(Rect r);
    static BezierPath arc(Point center, double radius, double start, double end, bool clockwise);

    void moveTo(Point p);
    void lineTo(Point p);
    // Angles in radians from the positive x axis; clockwise on screen (y down) means growing
    // angles, as on the platform.
    void addArc(Point center, double radius, double start, double end, bool clockwise);
    void curveTo(Point end, Point cp1, Point cp2);
    void close();
    void append(const BezierPath& other);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    Point currentPoint() const { return current_; }

    // The path as a polyline (arcs and curves cut into short segments).
    std::vector<Point> flatten() const;
    double length() const;
    // The point at a fraction (0..1) of the path's length.
    Point pointAtFraction(double f) const;
    std::string describe() const;

private:
    std::vector<Element> elements_;
    Point start_;
    Point current_;
};

} // namespace ui
