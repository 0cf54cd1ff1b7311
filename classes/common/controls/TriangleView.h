#pragma once
// An upward triangle with a border on its two slanted sides only, so that it joins a panel of
// the same colour below it without a seam.
#include <optional>

#include "platform/ui/View.h"

class TriangleView : public ui::View {
public:
    explicit TriangleView(ui::Rect frame = {});
    // No colour: the system dark grey.
    TriangleView(ui::Rect frame, std::optional<ui::Color> color);
    std::string className() const override { return "TriangleView"; }

    ui::Color triangleColor() const { return triangleColor_; }
    void setTriangleColor(ui::Color c);
    void draw(ui::GraphicsContext& ctx, ui::Rect rect) override;

private:
    ui::Color triangleColor_;
};
