#pragma once
// A speech bubble pointing down: the bounds less 8 points at the bottom, with a tip 16 wide
// and 8 high at the middle of the bottom edge.
#include "platform/ui/BezierPath.h"
#include "platform/ui/View.h"

class POPView : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "POPView"; }

    void draw(ui::GraphicsContext& ctx, ui::Rect rect) override;
    void drawInContext(ui::GraphicsContext& ctx);
    ui::BezierPath getDrawPath() const;
};
