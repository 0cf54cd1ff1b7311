#pragma once
// The sliding user centre, in its least form: a header that shows the signed-in traveller's
// login id or a login caption, and the phone button that offers the service hotline. Its menu
// rows come with the account screens.
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class HomeViewController;
class RootViewController;

class UserCenterViewController : public ui::ViewController {
public:
    UserCenterViewController();
    ~UserCenterViewController() override;
    std::string className() const override { return "UserCenterViewController"; }

    void viewDidLoad() override;
    // Refreshes the header from the signed-in traveller; called each time the drawer opens.
    void viewAppear();
    // Rebuilds the texts in the current interface language.
    void reInit();

    std::shared_ptr<RootViewController> rootViewController() const { return rootViewController_.lock(); }
    void setRootViewController(const std::shared_ptr<RootViewController>& r) { rootViewController_ = r; }
    std::shared_ptr<HomeViewController> homeViewController() const { return homeViewController_.lock(); }
    void setHomeViewController(const std::shared_ptr<HomeViewController>& h) { homeViewController_ = h; }

    std::shared_ptr<ui::Label> headerLabel() const { return headerLabel_; }
    std::shared_ptr<ui::Button> phoneButton() const { return phoneButton_; }

private:
    std::weak_ptr<RootViewController> rootViewController_;
    std::weak_ptr<HomeViewController> homeViewController_;
    std::shared_ptr<ui::Label> headerLabel_;
    std::shared_ptr<ui::Button> phoneButton_;
};
