/*
 * Answers a position query for a set of layer animations by asking them in list order and taking
 * the first position that one gives.
 */
#pragma once
// Several layer animations run together under one duration and one delegate.
#include <memory>
#include <vector>

#include "platform/ui/LayerAnimation.h"

namespace ui {

class AnimationGroup : public LayerAnimation {
public:
    const std::vector<std::shared_ptr<LayerAnimation>>& animations() const { return animations_; }
    void setAnimations(std::vector<std::shared_ptr<LayerAnimation>> a) { animations_ = std::move(a); }

    // A child beginning at 2 and lasting 3 gets local 4 for t = 6: it is skipped when Removed,
    // otherwise asked for its end, 3.
    std::optional<Point> positionAt(double t) const override {
        for (const auto& a : animations_) {
            double local = t - a->beginTime();
            if (local < 0) continue;
            if (local > a->totalDuration() && a->fillMode() == FillMode::Removed) continue;
            if (auto p = a->positionAt(std::min(local, a->totalDuration()))) return p;
        }
        return std::nullopt;
    }

private:
    std::vector<std::shared_ptr<LayerAnimation>> animations_;
};

} // namespace ui
