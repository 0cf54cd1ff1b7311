#pragma once
// Screens side by side behind a bar of tabs; one shows at a time. Switching tabs makes the
// appearance calls to the two screens.
#include <memory>
#include <vector>

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelect(TabBarController& /*tab*/, ViewController& /*vc*/) { return true; }
    virtual void didSelect(TabBarController& /*tab*/, ViewController& /*vc*/) {}
};

class TabBarController : public ViewController {
public:
    static constexpr double kBarHeight = 49;

    TabBarController();
    std::string className() const override { return "TabBarController"; }

    void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return vcs_; }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int i);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& vc);
    // A person's tap on a tab: asks the delegate, selects, tells the delegate.
    void tapTab(int i);
    std::shared_ptr<TabBar> tabBar();
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TabBarControllerDelegate>& d) { delegate_ = d; }

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    void layoutContent();

private:
    std::vector<std::shared_ptr<ViewController>> vcs_;
    int selected_ = -1;
    std::shared_ptr<TabBar> bar_;
    std::shared_ptr<View> container_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

} // namespace ui
