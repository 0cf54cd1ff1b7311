/*
 * Scrolls by moving the bounds origin. Drags come from the pan recogniser or from code and take
 * the same path: beginDragging(), dragBy() for each move, then endDragging(), which settles the
 * offset in one step. Every offset change goes through setContentOffset(), which tells the
 * subclass hook, the delegate and the listeners in that order. The limits come from
 * minContentOffset() and maxContentOffset(), computed afresh from content size, insets and bounds.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace ui {

ScrollView::ScrollView(Rect frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentOffset(Point p) {
    // An equal offset ends here without any notice. The offset is not clamped, so callers that
    // need it in range clamp it first.
    if (p == contentOffset()) return;
    setBoundsOriginRaw(p);
    contentOffsetChanged();
    if (auto d = delegate()) d->didScroll(*this);
    tellListeners(false);
}

int ScrollView::addDragListener(DragListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void ScrollView::removeDragListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void ScrollView::tellListeners(bool released) {
    if (listeners_.empty()) return;
    auto keep = selfAs<ScrollView>();
    // Iterating over a copy keeps the loop valid when a callback adds or removes listeners; one
    // removed during the round is still called from the copy.
    const auto listeners = listeners_; // a listener may remove itself
    for (const auto& [id, l] : listeners)
        if (l) l(*this, released);
}

void ScrollView::setContentOffset(Point p, bool animated) {
    // The offset jumps to its end value at once; the animated form adds just the later
    // end-of-animation call, even if the offset did not change.
    setContentOffset(p);
    if (!animated) return;
    std::weak_ptr<View> weak = selfAs<View>();
    Animation::schedule(0.3, [weak] {
        auto s = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!s) return;
        if (auto d = s->delegate()) d->didEndScrollingAnimation(*s);
    });
}

void ScrollView::setZoomScale(double z) {
    // Needs minZoom_ <= maxZoom_, as std::clamp does. With both at their default of 1, asking for
    // 2 gives 1.
    zoom_ = std::clamp(z, minZoom_, maxZoom_);
    if (auto d = delegate()) d->didZoom(*this);
}

Point ScrollView::minContentOffset() const { return {-inset_.left, -inset_.top}; }

Point ScrollView::maxContentOffset() const {
    Size b = bounds().size;
    // The lower bound keeps the maximum from falling below the minimum, which the clamps elsewhere
    // rely on. Content 1000 high with bottom inset 52 in a view of 480 gives 572; content of 100
    // without insets gives 0.
    double x = std::max(contentSize_.width + inset_.right - b.width, -inset_.left);
    double y = std::max(contentSize_.height + inset_.bottom - b.height, -inset_.top);
    return {x, y};
}

void ScrollView::scrollRectToVisible(Rect r, bool animated) {
    Point o = contentOffset();
    Size b = bounds().size;
    // The far edge is fitted first and the near edge second, so a rectangle larger than the view
    // shows its start: from offset 0 and height 480, a span of 100 to 700 gives 220, then 100.
    if (r.maxY() > o.y + b.height) o.y = r.maxY() - b.height;
    if (r.minY() < o.y) o.y = r.minY();
    if (r.maxX() > o.x + b.width) o.x = r.maxX() - b.width;
    if (r.minX() < o.x) o.x = r.minX();
    Point lo = minContentOffset(), hi = maxContentOffset();
    o = {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
    setContentOffset(o, animated);
}

void ScrollView::beginDragging() {
    if (!scrollEnabled_ || dragging_) return;
    auto keep = selfAs<ScrollView>();
    dragging_ = true;
    // Each drag picks its locked axis anew.
    dragAxis_ = DragAxis::Free;
    if (auto d = delegate()) d->willBeginDragging(*this);
}

void ScrollView::dragBy(Point delta) {
    if (!dragging_) return;
    Point o = contentOffset();
    Point lo = minContentOffset(), hi = maxContentOffset();
    bool canX = contentSize_.width > bounds().width() || bounceH_;
    // Vertical movement is also allowed when neither axis has a reason to move, so short content
    // can still be pulled.
    bool canY = contentSize_.height > bounds().height() || bounceV_ || !canX;
    // With the lock on, the first non-zero move decides the axis for the rest of the drag; a tie
    // goes to horizontal.
    if (directionalLock_ && dragAxis_ == DragAxis::Free && (delta.x != 0 || delta.y != 0))
        dragAxis_ = std::abs(delta.x) >= std::abs(delta.y) ? DragAxis::Horizontal : DragAxis::Vertical;
    if (dragAxis_ == DragAxis::Horizontal) canY = false;
    if (dragAxis_ == DragAxis::Vertical) canX = false;
    if (canX) o.x -= delta.x;
    if (canY) o.y -= delta.y;
    // Without bouncing the offset stops at the limits; with it, the full distance counts beyond
    // them too.
    if (!bounces_) o = {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
    setContentOffset(o);
}

namespace {
// Content faster than this (points per millisecond) when the finger lifts goes on to the next
// page in its direction even before it is half-way there.
constexpr double kPageFlickVelocity = 0.3;

// The page a paging axis settles on: the nearest one, or the next one in the direction the
// content was moving when that was fast enough.
double settledPage(double offset, double pageLength, double velocity) {
    double at = offset / pageLength;
    // At offset 330 with pages of 320 the position is 1.03: a fast positive velocity gives page 2,
    // a fast negative or a slow one gives page 1.
    if (velocity > kPageFlickVelocity) return std::ceil(at);
    if (velocity < -kPageFlickVelocity) return std::floor(at);
    return std::round(at);
}
} // namespace

void ScrollView::endDragging(Point velocity) {
    if (!dragging_) return;
    // Keeps the view alive through the callbacks below, which may release it.
    auto keep = selfAs<ScrollView>();
    Point o = contentOffset();
    Point lo = minContentOffset(), hi = maxContentOffset();
    Point target{std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
    if (paging_) {
        Size b = bounds().size;
        if (b.width > 0) target.x = std::clamp(settledPage(o.x, b.width, velocity.x) * b.width, lo.x, hi.x);
        // Vertical paging applies just to content taller than the view; otherwise the clamped
        // target stands.
        if (b.height > 0 && contentSize_.height > b.height)
            target.y = std::clamp(settledPage(o.y, b.height, velocity.y) * b.height, lo.y, hi.y);
    }
    if (auto d = delegate()) d->willEndDragging(*this, velocity, target);
    // Worked out after the delegate call, which receives target by reference and may change it.
    bool decelerate = !(target == o);
    dragging_ = false;
    if (auto d = delegate()) d->didEndDragging(*this, decelerate);
    // Listeners hear of the release before the offset settles, so a refresh view can still widen
    // the inset: with 52 added at the top, a pull to -60 comes to rest at -52 instead of 0.
    tellListeners(true);
    if (!decelerate) return;
    decelerating_ = true;
    if (auto d = delegate()) d->willBeginDecelerating(*this);
    // The delegate may have changed the insets while the finger lifted (pull to refresh).
    lo = minContentOffset();
    hi = maxContentOffset();
    if (!paging_) target = {std::clamp(contentOffset().x, lo.x, hi.x), std::clamp(contentOffset().y, lo.y, hi.y)};
    // Done while decelerating_ is set, so didScroll sees isDecelerating() as true.
    setContentOffset(target);
    decelerating_ = false;
    if (auto d = delegate()) d->didEndDecelerating(*this);
}

void ScrollView::drag(Point fingerDelta, int steps, Point velocity) {
    beginDragging();
    // At least one move, so a count of 0 or less still applies the whole distance.
    steps = std::max(1, steps);
    for (int i = 0; i < steps; ++i) dragBy({fingerDelta.x / steps, fingerDelta.y / steps});
    endDragging(velocity);
}

void ScrollView::didMoveToWindow() {
    // The recogniser is made once, on first entering a window; later moves between windows reuse
    // it.
    if (pan_ || !window()) return;
    std::weak_ptr<View> weak = selfAs<View>();
    pan_ = std::make_shared<PanGestureRecognizer>([weak](GestureRecognizer& g) {
        auto s = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!s) return;
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        Point t = pan.translationInView(nullptr);
        switch (g.state()) {
        case GestureState::Began:
            // Zeroed so that the fall-through below applies the movement made before the gesture
            // was recognised.
            s->panLast_ = {};
            s->beginDragging();
            [[fallthrough]];
        case GestureState::Changed:
            // The translation is a running total, so the difference is passed on: 10 and then 25
            // gives moves of 10 and 15.
            s->dragBy({t.x - s->panLast_.x, t.y - s->panLast_.y});
            s->panLast_ = t;
            break;
        case GestureState::Ended:
        case GestureState::Cancelled: {
            s->dragBy({t.x - s->panLast_.x, t.y - s->panLast_.y});
            // The finger's points per second become the content's points per millisecond;
            // the content moves against the finger.
            Point finger = pan.velocityInView(nullptr);
            // A finger moving up at 500 points per second gives +0.5, enough to flick to the next
            // page.
            s->endDragging({-finger.x / 1000, -finger.y / 1000});
            break;
        }
        default: break;
        }
    });
    // A view that cannot move sideways leaves a sideways move to what lies inside it.
    pan_->setBeginFilter([weak](double dx, double dy) {
        auto s = std::static_pointer_cast<ScrollView>(weak.lock());
        // Vertical and exactly diagonal moves are accepted here without looking at the content
        // size.
        if (!s || std::fabs(dx) <= std::fabs(dy)) return true;
        return s->contentSize().width > s->bounds().width() || s->alwaysBounceHorizontal();
    });
    addGestureRecognizer(pan_);
}

} // namespace ui
