#pragma once
// A screen. Its view loads once (loadView, then viewDidLoad); the appearance calls come from
// the navigation and tab bar controllers, modal presentation and the window, in the platform's
// order, and only while the screen's view goes into or out of a window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

class NavigationController;
class TabBarController;
class View;

enum class StatusBarStyle;

class ViewController : public Responder {
public:
    explicit ViewController(std::string nibName = {});
    ~ViewController() override;
    virtual std::string className() const { return "ViewController"; }

    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> v);
    const std::string& nibName() const { return nibName_; }

    // Life cycle, for subclasses.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    const std::string& title() const { return title_; }
    virtual void setTitle(std::string t);
    NavigationItem& navigationItem() { return *navigationItem_; }
    TabBarItem& tabBarItem() { return *tabBarItem_; }

    // Containers.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation (full screen). The controller that presents is the outermost
    // container of this one; presenting while it already presents is refused.
    bool presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                               std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool h) { hidesBottomBar_ = h; }
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool a) { adjustsInsets_ = a; }
    int edgesForExtendedLayout() const { return edges_; }
    void setEdgesForExtendedLayout(int e) { edges_ = e; }
    bool extendedLayoutIncludesOpaqueBars() const { return includesOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool b) { includesOpaqueBars_ = b; }

    // Appearance. Containers call these on their children; they forward to the children that
    // appear with them (childrenForAppearance).
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const { return children_; }
    // Whether the view is in a window now (or about to be).
    bool isOnScreen() const { return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing; }

    std::shared_ptr<Responder> nextResponder() const override;

protected:
    void setParent(const std::shared_ptr<ViewController>& p) { parent_ = p; }
    friend class NavigationController;
    friend class TabBarController;

private:
    std::shared_ptr<ViewController> presentationHost();

    std::string nibName_;
    std::shared_ptr<View> view_;
    bool loading_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool hidesBottomBar_ = false;
    bool adjustsInsets_ = true;
    int edges_ = 15;
    bool includesOpaqueBars_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
};

} // namespace ui
