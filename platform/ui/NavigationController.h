#pragma once
// A stack of screens under a navigation bar. Pushing and popping make the appearance calls in
// the platform's order (the leaving screen's will-disappear, the coming screen's will-appear,
// then the leaving screen's did-disappear and the coming screen's did-appear); an animated
// change completes on the clock after 0.35 s. A screen already on the stack cannot be pushed.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace foundation {
class Cancelable;
}

namespace ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShow(NavigationController& /*nav*/, ViewController& /*vc*/, bool /*animated*/) {}
    virtual void didShow(NavigationController& /*nav*/, ViewController& /*vc*/, bool /*animated*/) {}
};

class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;
    std::string className() const override { return "NavigationController"; }

    bool push(const std::shared_ptr<ViewController>& vc, bool animated);
    std::shared_ptr<ViewController> pop(bool animated);
    std::vector<std::shared_ptr<ViewController>> popTo(const std::shared_ptr<ViewController>& vc, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRoot(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> stack, bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& d) { delegate_ = d; }
    bool isTransitioning() const { return pending_ != nullptr; }
    // Finishes a running animated change now.
    void completeTransition();

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    // Where the screens' views go (in the container's coordinates).
    Rect contentFrame() const;
    void layoutContent();

private:
    void adoptStack();
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool animated);
    void refreshBar();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> container_;
    bool barHidden_ = false;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    struct Pending {
        std::shared_ptr<foundation::Cancelable> timer;
        std::function<void()> finish;
    };
    std::unique_ptr<Pending> pending_;
};

} // namespace ui
