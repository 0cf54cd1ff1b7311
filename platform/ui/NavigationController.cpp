/*
 * Keeps a stack of screens, shows the top one in a container view and mirrors the stack in a
 * navigation bar. Each stack change first finishes any running animated change, then edits the
 * stack and child links, and ends in one shared transition step. That step swaps the views and
 * sends the appearance and delegate calls, with the closing half either run at once or stored with
 * a timer. Before the view is loaded only the stack changes, and loading then shows whatever is on
 * top.
 */
#include "platform/ui/NavigationController.h"

#include <iostream>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
// The stack's own view: lays its bar and content out again when resized.
class NavigationView : public View {
public:
    NavigationView(Rect f, NavigationController* owner) : View(f), owner_(owner) {}
    std::string className() const override { return "LayoutContainerView"; }
    void layoutSubviews() override { owner_->layoutContent(); }

private:
    NavigationController* owner_;
};

bool modernLayout() { return Device::systemVersionNumber() >= 7; }
} // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() {
    if (pending_ && pending_->timer) pending_->timer->cancel();
}

// The constructor only stores the root screen, so it becomes a child here, on load or on the first
// push or replacement. Screens already parented by this controller are skipped, which makes
// repeated calls harmless.
void NavigationController::adoptStack() {
    auto self = selfAs<ViewController>();
    for (auto& vc : stack_)
        if (vc->parentViewController() != self) addChildViewController(vc);
}

void NavigationController::loadView() {
    auto v = std::make_shared<NavigationView>(Screen::bounds(), this);
    container_ = std::make_shared<View>(v->bounds());
    container_->setClipsToBounds(true);
    bar_ = std::make_shared<NavigationBar>(Rect(0, 20, Screen::bounds().width(), 44));
    std::weak_ptr<ViewController> weak = selfAs<ViewController>();
    bar_->setOnBack([weak] {
        if (auto s = std::static_pointer_cast<NavigationController>(weak.lock())) s->pop(true);
    });
    bar_->setOnTranslucencyChange([weak] {
        if (auto s = std::static_pointer_cast<NavigationController>(weak.lock())) s->layoutContent();
    });
    v->addSubview(container_);
    v->addSubview(bar_);
    // The view has to be set before the calls below, since layoutContent() returns early while no
    // view is loaded. The bar's callbacks above hold the controller weakly because the controller
    // owns the bar.
    setView(v);
    adoptStack();
    if (auto top = topViewController()) container_->addSubview(top->view());
    refreshBar();
    layoutContent();
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    // Asking for the view runs loadView() if needed, which is where the bar is created.
    view();
    return bar_;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    if (stack_.empty()) return {};
    return {stack_.back()};
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto p = presentedViewController()) return p;
    return topViewController();
}

// From system version 7 the container fills the whole view, so an opaque bar pushes content down
// by 20 + 44 = 64: a 320 by 480 container gives {0, 64, 320, 416}. Under a translucent bar content
// starts at 0. On older systems the container itself already starts below the bar, so no inset is
// needed.
Rect NavigationController::contentFrame() const {
    Rect b = container_ ? container_->bounds() : Screen::bounds();
    if (barHidden_ || !modernLayout()) return {0, 0, b.width(), b.height()};
    double top = bar_ && bar_->isTranslucent() ? 0 : 64;
    return {0, top, b.width(), b.height() - top};
}

void NavigationController::layoutContent() {
    if (!isViewLoaded() || !container_) return;
    Rect b = view()->bounds();
    bool modern = modernLayout();
    bar_->setHidden(barHidden_);
    bar_->setFrame({0, modern ? 20.0 : 0.0, b.width(), 44});
    if (!modern && !barHidden_) container_->setFrame({0, 44, b.width(), b.height() - 44});
    else container_->setFrame({0, 0, b.width(), b.height()});
    // Must follow the container's resize, because contentFrame() reads its bounds. The frame goes
    // to each subview, including a leaving screen still there during a transition.
    Rect content = contentFrame();
    for (const auto& sub : container_->subviews()) sub->setFrame(content);
}

void NavigationController::refreshBar() {
    if (!bar_) return;
    std::vector<std::shared_ptr<NavigationItem>> items;
    std::vector<std::string> titles;
    // Each handle points at the item but shares the screen's reference count, so the bar keeps
    // these screens alive until its items are next replaced. The titles, which fall back to the
    // screen's own title, serve only for the back button.
    for (auto& vc : stack_) {
        // The item is owned by the screen; the bar holds shared handles to it.
        items.push_back(std::shared_ptr<NavigationItem>(vc, &vc->navigationItem()));
        titles.push_back(vc->navigationItem().title().empty() ? vc->title() : vc->navigationItem().title());
    }
    bar_->setItems(std::move(items), std::move(titles));
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    layoutContent();
}

void NavigationController::completeTransition() {
    if (!pending_) return;
    // Taken out of the member before it runs, so isTransitioning() is already false when didShow
    // is called, and a push made from there does not run the same finish again.
    auto p = std::move(pending_);
    if (p->timer) p->timer->cancel();
    if (p->finish) p->finish();
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated) {
    completeTransition();
    if (!isViewLoaded()) {
        refreshBar();
        return;
    }
    auto self = std::static_pointer_cast<NavigationController>(selfAs<ViewController>());
    if (to) {
        auto tv = to->view();
        tv->setFrame(contentFrame());
        if (tv->superview() != container_) container_->addSubview(tv);
    }
    refreshBar();
    layoutContent();
    bool onScreen = isOnScreen();
    // Reached when only the screens below the top have changed: the bar, and so the back title, is
    // already refreshed, but no appearance or delegate calls are due.
    if (from == to) return;
    if (onScreen) {
        if (auto d = delegate(); d && to) d->willShow(*this, *to, animated);
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    // Captures strong references, so a popped screen outlives its removal from the stack until its
    // did-disappear is sent. The leaving view is removed only if its screen is not on top at that
    // time, which is why callers complete a running change before they edit the stack.
    auto finish = [self, from, to, onScreen, animated] {
        if (from && from->isViewLoaded() && from != self->topViewController()) from->view()->removeFromSuperview();
        if (onScreen) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
            if (auto d = self->delegate(); d && to) d->didShow(*self, *to, animated);
        }
    };
    if (animated && onScreen) {
        pending_ = std::make_unique<Pending>();
        std::weak_ptr<ViewController> weak = self;
        pending_->finish = finish;
        pending_->timer = Animation::schedule(kTransitionDuration, [weak] {
            auto s = std::static_pointer_cast<NavigationController>(weak.lock());
            if (!s || !s->pending_) return;
            auto p = std::move(s->pending_);
            p->finish();
        });
    } else {
        finish();
    }
}

// Refusals return before completeTransition(), so they leave a running animation alone. The
// leaving screen is read after it, because a didShow callback may change the stack.
bool NavigationController::push(const std::shared_ptr<ViewController>& vc, bool animated) {
    if (!vc) return false;
    adoptStack();
    if (std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) {
        std::cerr << "ui: refused to push " << vc->className() << ": it is already on the stack\n";
        return false;
    }
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
        std::cerr << "ui: refused to push a navigation controller\n";
        return false;
    }
    completeTransition();
    auto from = topViewController();
    stack_.push_back(vc);
    addChildViewController(vc);
    vc->didMoveToParentViewController(this);
    transition(from, vc, animated);
    return true;
}

std::shared_ptr<ViewController> NavigationController::pop(bool animated) {
    completeTransition();
    // The last screen cannot be popped; nullptr tells the caller that nothing left the stack.
    if (stack_.size() <= 1) return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    from->willMoveToParentViewController(nullptr);
    from->removeFromParentViewController();
    transition(from, topViewController(), animated);
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popTo(const std::shared_ptr<ViewController>& vc,
                                                                          bool animated) {
    completeTransition();
    auto it = std::find(stack_.begin(), stack_.end(), vc);
    // Nothing is popped if the screen is not on the stack or is already on top. For A, B, C, D and
    // target B, the result is {C, D}: C's view is removed in the loop, while D's stays for the
    // transition to remove.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    for (auto& p : popped) {
        p->willMoveToParentViewController(nullptr);
        p->removeFromParentViewController();
        if (p != from && p->isViewLoaded()) p->view()->removeFromSuperview();
    }
    transition(from, vc, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRoot(bool animated) {
    if (stack_.empty()) return {};
    return popTo(stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
    completeTransition();
    auto from = topViewController();
    for (auto& old : stack_) {
        if (std::find(stack.begin(), stack.end(), old) == stack.end()) {
            old->removeFromParentViewController();
            if (old != from && old->isViewLoaded()) old->view()->removeFromSuperview();
        }
    }
    // One screen appears once: later duplicates are dropped.
    std::vector<std::shared_ptr<ViewController>> unique;
    // Null entries are dropped too. Keeping the first occurrence can change which screen is on
    // top: {A, B, A} becomes {A, B}, so B is shown.
    for (auto& vc : stack)
        if (vc && std::find(unique.begin(), unique.end(), vc) == unique.end()) unique.push_back(vc);
    stack_ = std::move(unique);
    adoptStack();
    auto to = topViewController();
    if (isViewLoaded()) {
        // Walks a copy, since removing a view alters the container's own list. The old and new top
        // views stay, as the transition still needs both.
        for (const auto& sub : std::vector<std::shared_ptr<View>>(container_->subviews())) {
            bool keep = (from && from->isViewLoaded() && sub == from->view()) || (to && sub == to->view());
            if (!keep) sub->removeFromSuperview();
        }
    }
    transition(from, to, animated);
}

} // namespace ui
