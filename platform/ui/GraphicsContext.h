#pragma once
// A drawing context that records what views draw (paths, fills, strokes, arcs, text, images),
// so that drawn views can be asserted and shown in the screen dump.
#include <string>
#include <vector>

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui {

struct DrawOp {
    enum Kind { FillPath, StrokePath, FillRect, StrokeRect, Text, Image, Clip, Transform } kind = FillPath;
    BezierPath path;   // FillPath, StrokePath
    Rect rect;         // FillRect, StrokeRect, Text (box), Image, Clip
    Color color;       // fill or stroke colour, text colour
    double lineWidth = 1;
    std::string text;  // Text: the text; Image: the image name
    Font font;
    AffineTransform transform; // Transform
};

class GraphicsContext {
public:
    void setFillColor(Color c) { fill_ = c; }
    void setStrokeColor(Color c) { stroke_ = c; }
    void setLineWidth(double w) { lineWidth_ = w; }
    Color fillColor() const { return fill_; }
    Color strokeColor() const { return stroke_; }
    double lineWidth() const { return lineWidth_; }

    // The current path.
    void moveTo(Point p) { path_.moveTo(p); }
    void lineTo(Point p) { path_.lineTo(p); }
    void addArc(Point c, double r, double start, double end, bool clockwise) { path_.addArc(c, r, start, end, clockwise); }
    void addRect(Rect r) { path_.append(BezierPath::rect(r)); }
    void addEllipse(Rect r) { path_.append(BezierPath::oval(r)); }
    void addPath(const BezierPath& p) { path_.append(p); }
    void closePath() { path_.close(); }
    void fillPath();   // fills and clears the current path
    void strokePath(); // strokes and clears the current path

    void fill(const BezierPath& p);
    void stroke(const BezierPath& p);
    void fillRect(Rect r);
    void strokeRect(Rect r);
    void drawText(const std::string& text, Rect box, const Font& font, Color color);
    void drawImage(const std::string& name, Rect r);
    void clipToRect(Rect r);
    void concat(const AffineTransform& t);

    const std::vector<DrawOp>& ops() const { return ops_; }
    std::vector<DrawOp> opsOfKind(DrawOp::Kind k) const;
    std::vector<std::string> texts() const;
    std::string describe() const;

private:
    std::vector<DrawOp> ops_;
    BezierPath path_;
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    double lineWidth_ = 1;
};

} // namespace ui
