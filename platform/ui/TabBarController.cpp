/*
 * Shows one child screen at a time in a container above a tab bar. A tap travels from the bar's
 * callback to tapTab, which asks the delegate, and on to setSelectedIndex, which swaps the views
 * and makes the appearance calls. Screens and selection can be set before the view is loaded;
 * loadView then builds the views from them. The bar and the container are null until that point,
 * so methods that use them check or load first.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/Screen.h"

namespace ui {

namespace {
// Root view that hands its layout back to the controller. The owner is a raw pointer, so the
// controller must outlive any layout of this view.
class TabView : public View {
public:
    TabView(Rect f, TabBarController* owner) : View(f), owner_(owner) {}
    std::string className() const override { return "LayoutContainerView"; }
    void layoutSubviews() override { owner_->layoutContent(); }

private:
    TabBarController* owner_;
};
} // namespace

TabBarController::TabBarController() = default;

void TabBarController::loadView() {
    auto v = std::make_shared<TabView>(Screen::bounds(), this);
    container_ = std::make_shared<View>(Rect(0, 0, v->bounds().width(), v->bounds().height() - kBarHeight));
    bar_ = std::make_shared<TabBar>(Rect(0, v->bounds().height() - kBarHeight, v->bounds().width(), kBarHeight));
    // The controller owns the bar and the bar owns this callback, so a strong reference would form
    // a cycle.
    std::weak_ptr<ViewController> weak = selfAs<ViewController>();
    bar_->setOnSelect([weak](int i) {
        if (auto s = std::static_pointer_cast<TabBarController>(weak.lock())) s->tapTab(i);
    });
    v->addSubview(container_);
    v->addSubview(bar_);
    // Must come before layoutContent, which asks for view() and reads its bounds.
    setView(v);
    std::vector<TabBarItem*> items;
    for (auto& vc : vcs_) items.push_back(&vc->tabBarItem());
    bar_->setItems(items);
    // A screen may have been selected before the load, when there was no bar to mark.
    bar_->setSelectedIndex(selected_);
    if (auto sel = selectedViewController()) container_->addSubview(sel->view());
    layoutContent();
}

std::shared_ptr<TabBar> TabBarController::tabBar() {
    // Asking for the view runs the load if it hasn't happened yet, and the load creates the bar.
    view();
    return bar_;
}

void TabBarController::layoutContent() {
    if (!container_) return;
    Rect b = view()->bounds();
    // With a height of 480, the container takes 431 and the bar starts at 431.
    container_->setFrame({0, 0, b.width(), b.height() - kBarHeight});
    bar_->setFrame({0, b.height() - kBarHeight, b.width(), kBarHeight});
    for (const auto& sub : container_->subviews()) sub->setFrame(container_->bounds());
}

// Reports just the selected screen, so hidden tabs are left out; empty when nothing is selected.
std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
    if (auto s = selectedViewController()) return {s};
    return {};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool) {
    // Looked up before vcs_ is replaced, because the selection is only an index into that list.
    // The pointer also keeps the old screen alive until its view is gone.
    auto old = selectedViewController();
    for (auto& vc : vcs_) vc->removeFromParentViewController();
    vcs_ = std::move(vcs);
    for (auto& vc : vcs_) addChildViewController(vc);
    if (isViewLoaded()) {
        std::vector<TabBarItem*> items;
        for (auto& vc : vcs_) items.push_back(&vc->tabBarItem());
        bar_->setItems(items);
    }
    // Without this reset, setSelectedIndex(0) would return early if tab 0 was already selected, or
    // would take one of the new screens for the outgoing one.
    selected_ = -1;
    if (!vcs_.empty()) {
        if (old && isViewLoaded() && old->isViewLoaded()) {
            bool onScreen = isOnScreen();
            // With the index reset, setSelectedIndex sees no outgoing screen, so the old one gets
            // its disappearance calls and leaves the container here.
            if (onScreen) old->beginAppearanceTransition(false, false);
            old->view()->removeFromSuperview();
            if (onScreen) old->endAppearanceTransition();
        }
        setSelectedIndex(0);
    }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(vcs_.size())) return nullptr;
    return vcs_[static_cast<std::size_t>(selected_)];
}

void TabBarController::setSelectedIndex(int i) {
    if (i < 0 || i >= static_cast<int>(vcs_.size()) || i == selected_) return;
    auto from = selectedViewController();
    auto to = vcs_[static_cast<std::size_t>(i)];
    selected_ = i;
    // Before the load, recording the index is enough, since loadView puts the selected screen in
    // place.
    if (!isViewLoaded()) return;
    bar_->setSelectedIndex(i);
    auto tv = to->view();
    bool onScreen = isOnScreen();
    if (onScreen) {
        // Both screens hear the begin call before the views change and the end call after. Going
        // from tab 0 to tab 2 runs begin 0, begin 2, swap, end 0, end 2.
        if (from) from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    tv->setFrame(container_->bounds());
    container_->addSubview(tv);
    // The check avoids loading a view merely to remove it.
    if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
    if (onScreen) {
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& vc) {
    auto it = std::find(vcs_.begin(), vcs_.end(), vc);
    // A screen that isn't one of the tabs is ignored.
    if (it != vcs_.end()) setSelectedIndex(static_cast<int>(it - vcs_.begin()));
}

void TabBarController::tapTab(int i) {
    if (i < 0 || i >= static_cast<int>(vcs_.size())) return;
    // A copy of the pointer, so the screen survives even if the delegate replaces the list of
    // screens.
    auto vc = vcs_[static_cast<std::size_t>(i)];
    if (auto d = delegate(); d && !d->shouldSelect(*this, *vc)) return;
    setSelectedIndex(i);
    // Also told when the tab was already selected and nothing switched. The delegate is fetched
    // again because the switch may have replaced or ended it.
    if (auto d = delegate()) d->didSelect(*this, *vc);
}

} // namespace ui
