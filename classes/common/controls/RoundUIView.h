#pragma once
// A panel painted as a rounded rectangle in its background colour; the view itself stays
// transparent so that the corners show what lies behind.
#include <optional>

#include "platform/ui/View.h"

class RoundUIView : public ui::View {
public:
    static constexpr int kDefaultRadius = 12;

    explicit RoundUIView(ui::Rect frame = {}, int readius = kDefaultRadius);
    std::string className() const override { return "RoundUIView"; }

    int readius() const { return readius_; }
    void setReadius(int r) { readius_ = r; }
    std::optional<ui::Color> roundBackgroundColor() const { return roundBackgroundColor_; }
    // Kept for drawing only; the view's own background becomes clear.
    void setBackgroundColor(std::optional<ui::Color> c);

    void draw(ui::GraphicsContext& ctx, ui::Rect rect) override;
    // Fills the rounded rectangle by strokes of the current stroke colour.
    void MyContextStrokeCorners(ui::GraphicsContext& ctx, ui::Rect rect) const;
    // Strokes the outline of the rounded rectangle.
    void CGContextStrokeCorners(ui::GraphicsContext& ctx, ui::Rect rect) const;

private:
    int readius_;
    std::optional<ui::Color> roundBackgroundColor_;
};
