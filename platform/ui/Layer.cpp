/*
 * Runs a view's keyed animations against the clock, and passes position, opacity and transform on
 * to the owning view. addAnimation records an entry and sets its timers; a running animation ends
 * through stopEntry, whether by timer, removal or replacement, and its delegate is told there. The
 * map holds the entries and order_ holds the same keys in the order of adding, so the two must
 * change together. presentationPosition reads both to find where the view stands now.
 */
#include "platform/ui/Layer.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

namespace ui {

namespace {
constexpr double kSettleLimit = 5.0;
constexpr double kEndless = 1e7; // seconds; beyond this an animation never stops by itself

double nowSeconds() {
    return foundation::toSeconds(foundation::Clock::current().now().time_since_epoch());
}
} // namespace

// Pending timers are cancelled here, and no delegate hears of a stop when the layer goes away.
Layer::~Layer() {
    for (auto& [key, e] : animations_) {
        if (e.startTimer) e.startTimer->cancel();
        if (e.stopTimer) e.stopTimer->cancel();
    }
}

Point Layer::position() const { return owner_.center(); }
void Layer::setPosition(Point p) { owner_.setCenter(p); }
double Layer::opacity() const { return owner_.alpha(); }
void Layer::setOpacity(double o) { owner_.setAlpha(o); }
AffineTransform Layer::transform() const { return owner_.transform(); }
void Layer::setTransform(const AffineTransform& t) { owner_.setTransform(t); }

// The view must already be held by a shared_ptr, since shared_from_this() throws otherwise; this
// rules out calls from a view's constructor.
void Layer::addAnimation(const std::shared_ptr<LayerAnimation>& anim, const std::string& key) {
    if (!anim) return;
    // Without this the key would stand twice in order_.
    if (animations_.count(key)) removeAnimation(key);
    Entry e;
    e.anim = anim;
    e.addedAt = nowSeconds();
    // The layer lives inside its view; timers check that the view still exists and that the
    // entry is still the same animation.
    std::weak_ptr<View> view = std::static_pointer_cast<View>(owner_.shared_from_this());
    std::weak_ptr<LayerAnimation> weakAnim = anim;
    // Long or endless animations (a spinning picture) do not hold up a driver waiting for the
    // screen to settle.
    bool counts = anim->beginTime() + anim->totalDuration() <= kSettleLimit;
    auto later = [counts](double secs, std::function<void()> fn) {
        return counts ? Animation::schedule(secs, std::move(fn)) : foundation::RunLoop::main().after(secs, std::move(fn));
    };
    e.startTimer = later(anim->beginTime(), [view, weakAnim] {
        auto v = view.lock();
        auto a = weakAnim.lock();
        if (!v || !a) return;
        if (auto d = a->delegate()) d->animationDidStart(*a);
    });
    double end = anim->beginTime() + anim->totalDuration();
    // An infinite repeat count gives an infinite end, or NaN with a zero duration; isfinite
    // catches both, and no stop timer is set.
    if (!std::isfinite(end) || end > kEndless) {
        animations_[key] = std::move(e); // runs until removed
        order_.push_back(key);
        return;
    }
    e.stopTimer = later(end, [view, weakAnim, key] {
        auto v = view.lock();
        auto a = weakAnim.lock();
        if (!v || !a) return;
        auto& layer = v->layer();
        auto it = layer.animations_.find(key);
        // The key may have been reused since the timer was set; comparing the pointers keeps an
        // old timer from ending a newer animation.
        if (it == layer.animations_.end() || it->second.anim != a) return;
        layer.stopEntry(key, true);
    });
    animations_[key] = std::move(e);
    order_.push_back(key);
}

void Layer::stopEntry(const std::string& key, bool finished) {
    auto it = animations_.find(key);
    if (it == animations_.end() || it->second.stopped) return;
    // Keeps the animation alive past the erase, for the delegate call at the end.
    auto anim = it->second.anim;
    it->second.stopped = true;
    // A finished animation that is not removed on completion stays listed as stopped, so its fill
    // mode can still hold the end position.
    if (!finished || anim->isRemovedOnCompletion()) {
        if (it->second.startTimer) it->second.startTimer->cancel();
        if (it->second.stopTimer) it->second.stopTimer->cancel();
        animations_.erase(it);
        order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
    }
    // Comes last, when map and order_ agree again, because the delegate may add or remove
    // animations from here.
    if (auto d = anim->delegate()) d->animationDidStop(*anim, finished);
}

void Layer::removeAnimation(const std::string& key) {
    auto it = animations_.find(key);
    if (it == animations_.end()) return;
    // The delegate has already heard this one finish, so the entry goes without a second call.
    if (it->second.stopped) {
        animations_.erase(it);
        order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
        return;
    }
    stopEntry(key, false);
}

void Layer::removeAllAnimations() {
    // removeAnimation changes order_, so the loop walks a copy.
    auto keys = order_;
    for (const auto& k : keys) removeAnimation(k);
}

std::shared_ptr<LayerAnimation> Layer::animationForKey(const std::string& key) const {
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : it->second.anim;
}

std::vector<std::string> Layer::animationKeys() const { return order_; }

Point Layer::presentationPosition() const {
    double now = nowSeconds();
    // Newest first: the animation added last wins, and one that gives no position lets the next
    // older one answer.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Entry& e = animations_.at(*it);
        double t = now - e.addedAt - e.anim->beginTime();
        if (t < 0) continue;
        bool over = t >= e.anim->totalDuration();
        if (over && e.anim->fillMode() != FillMode::Forwards && e.anim->fillMode() != FillMode::Both) continue;
        // The time is capped at the total, so an animation that fills forwards stays at its end:
        // with a total of 2, t = 6 is asked as 2.
        if (auto p = e.anim->positionAt(std::min(t, e.anim->totalDuration()))) return *p;
    }
    return owner_.presentationFrame().center();
}

} // namespace ui
