#pragma once
// A filled status dot: the circle of half the larger side, centred, cut by a narrow view.
#include <optional>

#include "platform/ui/View.h"

class ZQCircleView : public ui::View {
public:
    explicit ZQCircleView(ui::Rect frame = {});
    std::string className() const override { return "ZQCircleView"; }

    void setInitInfo();
    std::optional<ui::Color> circleColor() const { return circleColor_; }
    void setCircleColor(std::optional<ui::Color> c);
    void setCircleEnable(bool enable);
    void draw(ui::GraphicsContext& ctx, ui::Rect rect) override;

private:
    std::optional<ui::Color> circleColor_;
};
