#include "classes/shell/home/UserCenterViewController.h"

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/shell/MyNavigationViewController.h"
#include "classes/shell/home/RootViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

UserCenterViewController::UserCenterViewController() = default;

UserCenterViewController::~UserCenterViewController() = default;

void UserCenterViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const double h = MyNavigationViewController::getScreenHeight();
    view()->setFrame({0, 0, RootViewController::kUserCenterWidth, h});
    view()->setBackgroundColor(ui::Color::rgb(40, 44, 52));

    headerLabel_ = std::make_shared<ui::Label>(ui::Rect(20, 40, 200, 30));
    headerLabel_->setTextColor(ui::Color::white());
    headerLabel_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(headerLabel_);

    phoneButton_ = std::make_shared<ui::Button>(ui::Rect(20, h - 60, 200, 40));
    phoneButton_->setBackgroundColor(ui::Color::clear());
    phoneButton_->setTitleColor(ui::Color::white());
    phoneButton_->setAccessibilityIdentifier("userCenterPhone");
    std::weak_ptr<UserCenterViewController> weak = selfAs<UserCenterViewController>();
    phoneButton_->addAction(ui::TouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto root = self->rootViewController()) root->phoneCallClick();
    });
    view()->addSubview(phoneButton_);
    reInit();
}

void UserCenterViewController::viewAppear() {
    view();
    auto user = User::sharedInstance();
    if (user->isLoggedIn())
        headerLabel_->setText(user->loginId());
    else
        headerLabel_->setText(localized("trip_custCenter_login_01000", "登 录"));
}

void UserCenterViewController::reInit() {
    view();
    phoneButton_->setTitle(localized("trip_home_controller_00001", "24小时服务热线"));
    viewAppear();
}
