/*
 * Turns drawing calls into a list of DrawOp records in call order and draws no pixels. Path calls
 * build up the current path, which fillPath and strokePath record and then clear; the other calls
 * record an operation directly and leave that path alone. Colours and line width are copied into a
 * record when it is made, so later setter calls do not affect it.
 */
#include "platform/ui/GraphicsContext.h"

#include <cstdio>

namespace ui {

namespace {
DrawOp makeOp(DrawOp::Kind k, const BezierPath& path, Rect rect, Color color) {
    DrawOp op;
    op.kind = k;
    op.path = path;
    op.rect = rect;
    op.color = color;
    return op;
}
} // namespace

void GraphicsContext::fillPath() {
    fill(path_);
    path_ = {};
}

void GraphicsContext::strokePath() {
    stroke(path_);
    path_ = {};
}

void GraphicsContext::fill(const BezierPath& p) { ops_.push_back(makeOp(DrawOp::FillPath, p, Rect{}, fill_)); }

// The width is set here because makeOp leaves lineWidth at its default of 1.
void GraphicsContext::stroke(const BezierPath& p) {
    DrawOp op = makeOp(DrawOp::StrokePath, p, Rect{}, stroke_);
    op.lineWidth = lineWidth_;
    ops_.push_back(op);
}

void GraphicsContext::fillRect(Rect r) { ops_.push_back(makeOp(DrawOp::FillRect, BezierPath{}, r, fill_)); }

void GraphicsContext::strokeRect(Rect r) {
    DrawOp op = makeOp(DrawOp::StrokeRect, BezierPath{}, r, stroke_);
    op.lineWidth = lineWidth_;
    ops_.push_back(op);
}

void GraphicsContext::drawText(const std::string& text, Rect box, const Font& font, Color color) {
    DrawOp op = makeOp(DrawOp::Text, BezierPath{}, box, color);
    op.text = text;
    op.font = font;
    ops_.push_back(op);
}

void GraphicsContext::drawImage(const std::string& name, Rect r) {
    DrawOp op = makeOp(DrawOp::Image, BezierPath{}, r, Color{});
    // The image name shares the text field, which is why texts() filters by kind.
    op.text = name;
    ops_.push_back(op);
}

// Clips and transforms are only recorded: later operations keep the coordinates they were given,
// so a reader of the list must apply them in order.
void GraphicsContext::clipToRect(Rect r) { ops_.push_back(makeOp(DrawOp::Clip, BezierPath{}, r, Color{})); }

void GraphicsContext::concat(const AffineTransform& t) {
    DrawOp op = makeOp(DrawOp::Transform, BezierPath{}, Rect{}, Color{});
    op.transform = t;
    ops_.push_back(op);
}

std::vector<DrawOp> GraphicsContext::opsOfKind(DrawOp::Kind k) const {
    std::vector<DrawOp> out;
    for (const auto& op : ops_)
        if (op.kind == k) out.push_back(op);
    return out;
}

std::vector<std::string> GraphicsContext::texts() const {
    std::vector<std::string> out;
    for (const auto& op : ops_)
        if (op.kind == DrawOp::Text) out.push_back(op.text);
    return out;
}

// One line per operation. Colours, line widths, fonts, and the boxes of texts and images are left
// out, so drawings that differ only in those give the same description.
std::string GraphicsContext::describe() const {
    std::string out;
    char buf[96];
    for (const auto& op : ops_) {
        switch (op.kind) {
        case DrawOp::FillPath: out += "fill " + op.path.describe(); break;
        case DrawOp::StrokePath: out += "stroke " + op.path.describe(); break;
        case DrawOp::FillRect: out += "fillRect " + op.rect.toString(); break;
        case DrawOp::StrokeRect: out += "strokeRect " + op.rect.toString(); break;
        case DrawOp::Text: out += "text \"" + op.text + "\""; break;
        case DrawOp::Image: out += "image " + op.text; break;
        case DrawOp::Clip: out += "clip " + op.rect.toString(); break;
        case DrawOp::Transform:
            // With %g a number takes at most 13 characters, so the longest line is 10 + 6 * 13 + 5
            // = 93 and fits the 96 bytes with its terminator.
            std::snprintf(buf, sizeof buf, "transform %g %g %g %g %g %g", op.transform.a, op.transform.b,
                          op.transform.c, op.transform.d, op.transform.tx, op.transform.ty);
            out += buf;
            break;
        }
        out += "\n";
    }
    return out;
}

} // namespace ui
