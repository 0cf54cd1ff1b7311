#pragma once
// The window's root screen: the home screen inside the main navigation stack and, to its left,
// the user centre, a 240-point drawer that slides in and pushes the home stack aside. A
// translucent cover over the pushed-aside stack closes the drawer on a tap or a left swipe.
// The container only lays the two out and moves them; it also offers the service hotline.
#include <memory>
#include <string>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ViewController.h"

namespace ui {
class NavigationController;
class View;
} // namespace ui

class HomeViewController;
class UserCenterViewController;

class RootViewController : public ui::ViewController, public ui::ActionSheetDelegate {
public:
    static constexpr double kUserCenterWidth = 240;
    static constexpr double kSlideDuration = 0.3;

    explicit RootViewController(std::string nibName = {});
    ~RootViewController() override;
    std::string className() const override { return "RootViewController"; }

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override { ui::ViewController::didReceiveMemoryWarning(); }

    void showUserCenterWithAnimated(bool animated);
    void closeUserCenterWithAnimated(bool animated);
    // Action of the cover's gestures: closes the drawer, animated.
    void SwipeGesture();
    // The hotline sheet; the drawer's phone button calls it.
    void phoneCallClick();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void reInit() {}

    std::shared_ptr<HomeViewController> homeViewController() const { return homeViewController_; }
    std::shared_ptr<ui::NavigationController> navController() const { return navController_; }
    std::shared_ptr<ui::View> homeView() const { return homeView_; }
    std::shared_ptr<UserCenterViewController> userCenterViewController() const { return userCenterViewController_; }
    std::shared_ptr<ui::View> userCenterView() const { return userCenterView_; }
    std::shared_ptr<ui::View> coveredView() const { return coveredView_; }
    // Open while the cover is shown.
    bool isUserCenterOpen() const;

private:
    void placeViews(double homeX);

    std::shared_ptr<HomeViewController> homeViewController_;
    std::shared_ptr<ui::NavigationController> navController_;
    std::shared_ptr<ui::View> homeView_;
    std::shared_ptr<UserCenterViewController> userCenterViewController_;
    std::shared_ptr<ui::View> userCenterView_;
    std::shared_ptr<ui::View> coveredView_;
};
