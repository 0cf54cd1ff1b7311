#pragma once
// Moves a layer's "position" along a path (or through a list of points) over its duration.
#include <vector>

#include "platform/ui/BezierPath.h"
#include "platform/ui/LayerAnimation.h"

namespace ui {

class KeyframeAnimation : public LayerAnimation {
public:
    explicit KeyframeAnimation(std::string keyPath = "position") { setKeyPath(std::move(keyPath)); }

    const BezierPath& path() const { return path_; }
    void setPath(BezierPath p) { path_ = std::move(p); }
    const std::vector<Point>& values() const { return values_; }
    void setValues(std::vector<Point> v) { values_ = std::move(v); }
    const std::string& calculationMode() const { return calculationMode_; }
    void setCalculationMode(std::string m) { calculationMode_ = std::move(m); }

    std::optional<Point> positionAt(double t) const override;

private:
    BezierPath path_;
    std::vector<Point> values_;
    std::string calculationMode_ = "linear";
};

} // namespace ui
