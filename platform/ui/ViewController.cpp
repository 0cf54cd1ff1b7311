/*
 * Loads a screen's view on first use, keeps the parent and child links, steps the screen through
 * its appearance states and puts it over a whole window or takes it away. A transition is a begin
 * call followed by an end call, with appearance_ holding the state between them. Presenting and
 * dismissing start from the outermost container, begin the transitions at once and leave the rest
 * to a finish step, run immediately or handed to Animation::schedule. Parents and presenters hold
 * strong links; the links back are weak.
 */
#include "platform/ui/ViewController.h"

#include <iostream>

#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kModalDuration = 0.4;
}

ViewController::ViewController(std::string nibName)
    : nibName_(std::move(nibName)), navigationItem_(std::make_shared<NavigationItem>()),
      tabBarItem_(std::make_shared<TabBarItem>()) {}

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
    // loading_ stops recursion: a loadView that calls view() gets null back instead of starting a
    // second load. If the view is later set to null, the next call loads again and viewDidLoad
    // runs again.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        // Covers an override of loadView that sets no view. This path bypasses setView, so the
        // link back to the controller is made on the next line.
        if (!view_) view_ = std::make_shared<View>(Screen::bounds());
        view_->setViewController(selfAs<ViewController>());
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> v) {
    view_ = std::move(v);
    if (view_) view_->setViewController(selfAs<ViewController>());
}

void ViewController::loadView() {
    auto v = std::make_shared<View>(Screen::bounds());
    v->setBackgroundColor(Color::white());
    setView(v);
}

void ViewController::setTitle(std::string t) {
    title_ = t;
    navigationItem_->setTitle(std::move(t));
    // t has been moved from by now, so the stored copy is used.
    tabBarItem_->setTitle(title_);
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    // A child has one parent at a time: leaving the old one runs
    // didMoveToParentViewController(nullptr) before willMove is called for the new one. A child
    // already in this list keeps its place and gets no hook.
    if (auto old = child->parentViewController(); old && old.get() != this) child->removeFromParentViewController();
    if (std::find(children_.begin(), children_.end(), child) != children_.end()) return;
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = selfAs<ViewController>();
}

void ViewController::removeFromParentViewController() {
    auto p = parent_.lock();
    if (!p) return;
    // The parent's list may hold the last reference; without this one the erase could destroy the
    // object while its members are still in use.
    auto keep = selfAs<ViewController>();
    auto& list = p->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // A repeated begin is dropped, children included, but the opposite direction is accepted
        // midway: Appearing can turn into Disappearing, and the end call then reports only the
        // disappearance.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        // Loads the view first, so that viewDidLoad comes before viewWillAppear.
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (const auto& c : childrenForAppearance()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto keep = selfAs<ViewController>();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (const auto& c : childrenForAppearance()) c->endAppearanceTransition();
}

std::shared_ptr<ViewController> ViewController::presentationHost() {
    auto host = selfAs<ViewController>();
    while (auto p = host->parentViewController()) host = p;
    return host;
}

bool ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           std::function<void()> completion) {
    if (!vc) return false;
    auto host = presentationHost();
    auto window = host->isViewLoaded() ? host->view()->window() : nullptr;
    if (host->presented_) {
        std::cerr << "ui: refused to present " << vc->className() << ": " << host->className()
                  << " already presents " << host->presented_->className() << "\n";
        return false;
    }
    if (!window) {
        std::cerr << "ui: refused to present " << vc->className() << ": " << host->className()
                  << " is not in a window\n";
        return false;
    }
    // Linked before vc->view() is called, so viewDidLoad can already see the presenting
    // controller.
    host->presented_ = vc;
    vc->presenting_ = host;
    vc->beingPresented_ = true;
    auto v = vc->view();
    v->setFrame(window->bounds());
    // Read before the transition begins, because begin sets the host to Disappearing and
    // isOnScreen is false from then on.
    bool onScreen = host->isOnScreen();
    if (onScreen) host->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    window->addSubview(v);
    auto finish = [vc, host, onScreen, completion = std::move(completion)] {
        vc->beingPresented_ = false;
        vc->endAppearanceTransition();
        if (onScreen) host->endAppearanceTransition();
        // A dismissal during the animation may have cleared presented_; the host's view must then
        // stay in the window.
        if (host->isViewLoaded() && host->presented_ == vc) host->view()->removeFromSuperview();
        if (completion) completion();
    };
    if (animated) Animation::schedule(kModalDuration, std::move(finish));
    else finish();
    return true;
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // Sent to a presenter, it dismisses what that presents; sent to a presented screen with
    // nothing above it, its presenter dismisses it.
    auto root = presentationHost();
    std::shared_ptr<ViewController> host;
    if (root->presented_) host = root;
    else host = root->presenting_.lock();
    if (!host) {
        if (completion) completion();
        return;
    }
    auto vc = host->presented_;
    if (!vc) return;
    // Screens presented above the one dismissed go with it, without appearance calls.
    if (auto above = vc->presented_) {
        while (above) {
            // Read before the link is cut. If A presents B and B presents C, dismissing from A
            // makes vc B and above C: C's view is removed, B lets go of C, and the loop moves on
            // to whatever C presented.
            auto next = above->presented_;
            if (above->isViewLoaded()) above->view()->removeFromSuperview();
            above->appearance_ = Appearance::Disappeared;
            auto owner = above->presenting_.lock();
            if (owner) owner->presented_.reset();
            above->presenting_.reset();
            above = next;
        }
    }
    auto window = vc->isViewLoaded() ? vc->view()->window() : nullptr;
    vc->beingDismissed_ = true;
    bool visible = vc->isOnScreen();
    if (visible) vc->beginAppearanceTransition(false, animated);
    if (window && host->isViewLoaded() && !host->view()->superview()) {
        auto hv = host->view();
        hv->setFrame(window->bounds());
        // The host's view takes the index of the view being dismissed and so lies just behind it:
        // [v] becomes [hv, v], and removing v uncovers the host. None of this is needed when the
        // host's view still has a superview, as when the presentation has not finished.
        auto it = std::find(window->subviews().begin(), window->subviews().end(), vc->view());
        window->insertSubview(hv, std::size_t(it - window->subviews().begin()));
    }
    if (visible) host->beginAppearanceTransition(true, animated);
    // The strong capture of vc matters: clearing presented_ may drop the last other reference
    // while the end call on vc is still due.
    auto finish = [vc, host, visible, completion = std::move(completion)] {
        if (vc->isViewLoaded()) vc->view()->removeFromSuperview();
        vc->beingDismissed_ = false;
        if (host->presented_ == vc) host->presented_.reset();
        vc->presenting_.reset();
        if (visible) {
            vc->endAppearanceTransition();
            host->endAppearanceTransition();
        }
        if (completion) completion();
    };
    if (animated) Animation::schedule(kModalDuration, std::move(finish));
    else finish();
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // Uses view_ directly, so following the responder chain does not load a view.
    if (view_) return view_->superview();
    return nullptr;
}

} // namespace ui
