#pragma once
// An explicit animation added to a view's layer under a key (key-frame animations and groups).
// The delegate hears when it starts and when it stops, finished or removed early.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {

class LayerAnimation;

class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(LayerAnimation& /*anim*/) {}
    virtual void animationDidStop(LayerAnimation& /*anim*/, bool /*finished*/) {}
};

enum class FillMode { Removed, Forwards, Backwards, Both };

class LayerAnimation : public std::enable_shared_from_this<LayerAnimation> {
public:
    virtual ~LayerAnimation() = default;

    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    double beginTime() const { return beginTime_; } // delay after adding
    void setBeginTime(double t) { beginTime_ = t; }
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double n) { repeatCount_ = n; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool r) { removedOnCompletion_ = r; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode m) { fillMode_ = m; }
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string k) { keyPath_ = std::move(k); }
    std::shared_ptr<AnimationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AnimationDelegate>& d) { delegate_ = d; }

    // The animated position `t` seconds after the start (nullopt when it does not move it).
    virtual std::optional<Point> positionAt(double /*t*/) const { return std::nullopt; }
    double totalDuration() const { return duration_ * std::max(1.0, repeatCount_); }

private:
    double duration_ = 0.25;
    double beginTime_ = 0;
    double repeatCount_ = 1;
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
    std::string keyPath_;
    std::weak_ptr<AnimationDelegate> delegate_;
};

} // namespace ui
