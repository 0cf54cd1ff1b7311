/*
 * Keeps the view tree and what depends on it: geometry, coordinate conversion, hit testing, layout
 * and the path of responders. A parent owns its children through subviews_, ordered back to front,
 * and a child points back weakly, so attach and removeFromSuperview must change both links
 * together. Setters for animatable values report the old and new value to Animation before storing
 * the new one, and the presentation getters read back what is on screen meanwhile. Walks that call
 * overridable code go over a copy of the child list, because that code may add or remove views.
 */
#include "platform/ui/View.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

View::View(Rect frame) : frame_(frame), layer_(*this) {}

View::~View() = default;

void View::setFrame(Rect f) {
    if (f == frame_) return;
    // Recorded while frame_ still holds the old value, which the animation needs as its start.
    Animation::recordChange(*this, Animation::Property::Frame, frame_, f);
    bool resized = !(f.size == frame_.size);
    frame_ = f;
    // Moving without resizing leaves the children's layout valid, so no pass is requested.
    if (resized) setNeedsLayout();
}

void View::setBounds(Rect b) {
    // The origin shifts the content, as hit testing and conversion subtract it; changing it alone
    // neither touches the frame nor asks for layout.
    boundsOrigin_ = b.origin;
    if (!(b.size == frame_.size)) {
        // A new size is applied around the centre: a frame of 100 by 50 at (10, 10) given bounds
        // of 60 by 30 becomes 60 by 30 at (30, 20).
        Point c = center();
        setFrame({c.x - b.width() / 2, c.y - b.height() / 2, b.width(), b.height()});
    }
}

void View::setCenter(Point c) {
    setFrame({c.x - frame_.width() / 2, c.y - frame_.height() / 2, frame_.width(), frame_.height()});
}

void View::setTransform(const AffineTransform& t) {
    if (t == transform_) return;
    Animation::recordChange(*this, Animation::Property::Transform, transform_, t);
    transform_ = t;
}

Rect View::presentationFrame() const {
    // While an animation supplies a value, that is the answer; otherwise the stored frame is.
    if (auto v = Animation::presentationValue(*this, Animation::Property::Frame)) return std::get<Rect>(*v);
    return frame_;
}

double View::presentationAlpha() const {
    if (auto v = Animation::presentationValue(*this, Animation::Property::Alpha)) return std::get<double>(*v);
    return alpha_;
}

AffineTransform View::presentationTransform() const {
    if (auto v = Animation::presentationValue(*this, Animation::Property::Transform))
        return std::get<AffineTransform>(*v);
    return transform_;
}

void View::setHidden(bool h) { hidden_ = h; }

void View::setAlpha(double a) {
    // Clamped before the comparison, so setting 1.5 on an opaque view counts as no change.
    a = std::clamp(a, 0.0, 1.0);
    if (a == alpha_) return;
    Animation::recordChange(*this, Animation::Property::Alpha, alpha_, a);
    alpha_ = a;
}

void View::setBackgroundColor(std::optional<Color> c) {
    // Comes before the early return, so setting even the same colour removes a pattern.
    backgroundPattern_.reset();
    if (c == backgroundColor_) return;
    Animation::recordChange(*this, Animation::Property::BackgroundColor, backgroundColor_.value_or(Color::clear()),
                            c.value_or(Color::clear()));
    backgroundColor_ = c;
}

void View::setBackgroundPattern(std::optional<foundation::Image> picture) {
    // Must precede the assignment below, because setBackgroundColor resets the pattern.
    if (picture) setBackgroundColor(std::nullopt);
    backgroundPattern_ = std::move(picture);
}

// Searches depth first, starting with this view, so with duplicate tags an ancestor wins over its
// descendants and a back sibling over a front one.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) return selfAs<View>();
    for (const auto& s : subviews_)
        if (auto v = s->viewWithTag(tag)) return v;
    return nullptr;
}

std::string View::accessibilityLabel() const {
    return accessibilityLabel_.empty() ? visibleText() : accessibilityLabel_;
}

void View::attach(const std::shared_ptr<View>& v, std::size_t index) {
    if (!v || v.get() == this) return;
    auto oldWindow = v->window();
    if (auto old = v->superview()) {
        if (old.get() == this) {
            // A view that is already a child is just reordered, with no move callbacks. The index
            // applies after the erase: moving a to 2 in [a, b, c] gives [b, c] and then [b, c, a].
            auto it = std::find(subviews_.begin(), subviews_.end(), v);
            subviews_.erase(it);
            subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), v);
            return;
        }
        v->removeFromSuperview();
    }
    v->willMoveToSuperview(this);
    v->superview_ = selfAs<View>();
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), v);
    v->didMoveToSuperview();
    didAddSubview(v.get());
    if (v->window() != oldWindow) notifyMovedToWindow(*v);
}

void View::addSubview(const std::shared_ptr<View>& v) { attach(v, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& v, std::size_t index) { attach(v, index); }

void View::insertSubviewBelow(const std::shared_ptr<View>& v, const std::shared_ptr<View>& sibling) {
    // Taken out first so that the sibling's index is final. In [v, a, b], placing v below b finds
    // b at 1 and gives [a, v, b]; with v still in the list the index would be 2 and v would land
    // above b.
    if (v && v->superview().get() == this) v->removeFromSuperview();
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    attach(v, it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& v, const std::shared_ptr<View>& sibling) {
    if (v && v->superview().get() == this) v->removeFromSuperview();
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // One past the sibling, since later entries lie in front. An unknown sibling puts the view at
    // the very front.
    attach(v, it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& v) {
    auto it = std::find(subviews_.begin(), subviews_.end(), v);
    if (it == subviews_.end()) return;
    subviews_.erase(it);
    subviews_.push_back(v);
}

void View::sendSubviewToBack(const std::shared_ptr<View>& v) {
    auto it = std::find(subviews_.begin(), subviews_.end(), v);
    if (it == subviews_.end()) return;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), v);
}

void View::exchangeSubviews(std::size_t i, std::size_t j) {
    if (i < subviews_.size() && j < subviews_.size()) std::swap(subviews_[i], subviews_[j]);
}

void View::removeFromSuperview() {
    auto parent = superview_.lock();
    if (!parent) return;
    // The parent's list may hold the last reference, and this view is still used after the erase.
    auto keep = selfAs<View>();
    // Read now because window() climbs the superview links, which are cut below.
    bool hadWindow = window() != nullptr;
    // A first responder leaving the window gives up the keyboard.
    if (hadWindow) {
        // Done while the view is still attached, so the callbacks of resigning run with its
        // superview and window in place.
        if (auto fr = Responder::firstResponder()) {
            auto frView = std::dynamic_pointer_cast<View>(fr);
            if (frView && (frView.get() == this || frView->isDescendantOf(this))) frView->forceResign();
        }
    }
    willMoveToSuperview(nullptr);
    parent->willRemoveSubview(this);
    auto& list = parent->subviews_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    superview_.reset();
    didMoveToSuperview();
    if (hadWindow) notifyMovedToWindow(*this);
}

void View::notifyMovedToWindow(View& v) {
    v.didMoveToWindow();
    // Copied after the callback, so children added in didMoveToWindow are visited as well.
    auto subs = v.subviews_;
    for (auto& s : subs) notifyMovedToWindow(*s);
}

// A view is not its own descendant, which is why callers test for equality separately.
bool View::isDescendantOf(const View* ancestor) const {
    for (auto p = superview(); p; p = p->superview())
        if (p.get() == ancestor) return true;
    return false;
}

std::shared_ptr<Window> View::window() const {
    const View* v = this;
    // Owns the ancestor that v points to; superview() returns a temporary reference that would
    // otherwise be gone by the next step.
    std::shared_ptr<View> holder;
    while (auto p = v->superview()) {
        holder = p;
        v = holder.get();
    }
    if (auto* w = dynamic_cast<const Window*>(v))
        return std::static_pointer_cast<Window>(std::const_pointer_cast<Window>(w->selfAs<Window>()));
    return nullptr;
}

bool View::isVisibleOnScreen() const {
    auto w = window();
    if (!w || w->isHidden()) return false;
    const View* v = this;
    std::shared_ptr<View> holder;
    while (v) {
        // One hidden or nearly transparent ancestor hides the whole branch. The 0.01 limit matches
        // hitTest, so what is too faint to see is also too faint to touch.
        if (v->isHidden() || v->alpha() < 0.01) return false;
        holder = v->superview();
        v = holder.get();
    }
    return true;
}

namespace {
// Where the point (in v's coordinates) lies in its root's coordinates.
Point toRoot(const View* v, Point p) {
    std::shared_ptr<View> holder;
    while (auto s = v->superview()) {
        Rect f = v->frame();
        Point o = v->bounds().origin;
        p = {f.x() + p.x - o.x, f.y() + p.y - o.y};
        holder = s;
        v = holder.get();
    }
    Point o = v->bounds().origin;
    return {p.x - o.x, p.y - o.y};
}
} // namespace

Point View::convertPointTo(Point p, const View* to) const {
    Point root = toRoot(this, p);
    if (!to) return root;
    // Conversion is a pure shift, so subtracting where the target's zero point lies is enough.
    // Both views must share a root for the result to mean anything.
    Point origin = toRoot(to, {0, 0});
    return {root.x - origin.x, root.y - origin.y};
}

Point View::convertPointFrom(Point p, const View* from) const {
    Point root = from ? toRoot(from, p) : p;
    Point origin = toRoot(this, {0, 0});
    return {root.x - origin.x, root.y - origin.y};
}

Rect View::convertRectTo(Rect r, const View* to) const { return {convertPointTo(r.origin, to), r.size}; }

Rect View::convertRectFrom(Rect r, const View* from) const { return {convertPointFrom(r.origin, from), r.size}; }

bool View::pointInside(Point p) const { return bounds().contains(p); }

std::shared_ptr<View> View::hitTest(Point p) {
    if (hidden_ || !userInteraction_ || alpha_ < 0.01) return nullptr;
    // Children are reached only through this test, so a part of a child outside its parent's
    // bounds gets no touches.
    if (!pointInside(p)) return nullptr;
    auto subs = subviews_;
    // Goes from the front view to the back, so the one drawn on top gets the touch.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        const auto& s = *it;
        // The reverse of one step in toRoot: with a frame at (10, 20) and bounds origin (0, 5),
        // (13, 23) becomes (3, 8).
        Point local{p.x - s->frame().x() + s->bounds().x(), p.y - s->frame().y() + s->bounds().y()};
        if (auto hit = s->hitTest(local)) return hit;
    }
    return selfAs<View>();
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    Application::scheduleLayoutPass();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call, so a request made inside layoutSubviews survives for a later
        // pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Children are visited even when this view was clean, since setNeedsLayout marks just the view
    // it is called on.
    auto subs = subviews_;
    for (auto& s : subs) s->layoutIfNeeded();
}

void View::sizeToFit() {
    Size s = sizeThatFits(frame_.size);
    // Keeps the origin and goes through setFrame, so the resize can animate and requests layout.
    setFrame({frame_.origin, s});
}

GraphicsContext View::drawing() {
    GraphicsContext ctx;
    draw(ctx, bounds());
    return ctx;
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
    if (!g) return;
    // A recogniser belongs to one view at a time; adding it here takes it from the previous one.
    // Adding it twice to the same view leaves a single entry.
    if (auto old = g->view(); old && old.get() != this) old->removeGestureRecognizer(g);
    if (std::find(gestures_.begin(), gestures_.end(), g) == gestures_.end()) gestures_.push_back(g);
    g->setView(selfAs<View>());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
    auto it = std::find(gestures_.begin(), gestures_.end(), g);
    if (it == gestures_.end()) return;
    (*it)->setView(nullptr);
    gestures_.erase(it);
}

bool View::endEditing(bool force) {
    auto fr = std::dynamic_pointer_cast<View>(Responder::firstResponder());
    // With no first responder in this subtree there is nothing to end, which counts as success.
    if (!fr || !(fr.get() == this || fr->isDescendantOf(this))) return true;
    if (force) {
        fr->forceResign();
        return true;
    }
    // Without force the responder may refuse, and false tells the caller that editing goes on.
    return fr->resignFirstResponder();
}

std::shared_ptr<Responder> View::nextResponder() const {
    auto vc = viewController_.lock();
    // A controller sits between its own root view and that view's superview. isViewLoaded is
    // tested before view() is called.
    if (vc && vc->isViewLoaded() && vc->view().get() == this) return vc;
    return superview();
}

void View::walk(const std::function<bool(View&)>& fn) {
    // Returning false skips this view's children, but the walk goes on with its siblings.
    if (!fn(*this)) return;
    auto subs = subviews_;
    for (auto& s : subs) s->walk(fn);
}

} // namespace ui
