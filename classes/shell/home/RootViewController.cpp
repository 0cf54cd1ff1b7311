/*
 * Holds the home navigation stack and the drawer as child controllers and moves their views
 * together. viewDidLoad creates both controllers, links them to each other and to this one, and
 * stacks their views under the cover. From then on, opening or closing the drawer means toggling
 * the cover and calling placeViews with a new x for the home stack. The cover's hidden flag
 * doubles as the open state.
 */
#include "classes/shell/home/RootViewController.h"

#include "classes/common/controls/HotlineSheet.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

RootViewController::RootViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

RootViewController::~RootViewController() = default;

// Before the cover exists the drawer counts as closed.
bool RootViewController::isUserCenterOpen() const { return coveredView_ && !coveredView_->isHidden(); }

void RootViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    homeViewController_ = std::make_shared<HomeViewController>();
    userCenterViewController_ = std::make_shared<UserCenterViewController>();
    navController_ = std::make_shared<ui::NavigationController>(homeViewController_);

    homeViewController_->setTitle("");
    auto self = selfAs<RootViewController>();
    homeViewController_->setRootViewController(self);
    homeViewController_->setUserCenterViewController(userCenterViewController_);
    userCenterViewController_->setRootViewController(self);
    userCenterViewController_->setHomeViewController(homeViewController_);

    coveredView_ = std::make_shared<ui::View>();
    coveredView_->setBackgroundColor(ui::Color::black().withAlpha(0.2));
    coveredView_->setAccessibilityIdentifier("userCenterCover");
    // The cover belongs to this controller and keeps the gestures, so they must hold the
    // controller weakly.
    std::weak_ptr<RootViewController> weak = self;
    auto close = [weak](ui::GestureRecognizer&) {
        if (auto me = weak.lock()) me->SwipeGesture();
    };
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>(close);
    swipe->setDirection(ui::SwipeLeft);
    swipe->setCancelsTouchesInView(false);
    coveredView_->addGestureRecognizer(swipe);
    auto tap = std::make_shared<ui::TapGestureRecognizer>(close);
    tap->setCancelsTouchesInView(false);
    coveredView_->addGestureRecognizer(tap);
    coveredView_->setHidden(true);

    // The stack's view loads the home screen, whose load already opens and closes the drawer,
    // so the cover and the drawer's view exist before it.
    userCenterView_ = userCenterViewController_->view();
    homeView_ = navController_->view();

    placeViews(0);

    // The navigation stack and the drawer are children, so they hear the appearance calls.
    addChildViewController(navController_);
    addChildViewController(userCenterViewController_);
    view()->addSubview(homeView_);
    view()->addSubview(userCenterView_);
    // Added last so that it lies above the home stack and receives its touches while the drawer is
    // open.
    view()->addSubview(coveredView_);
}

void RootViewController::placeViews(double homeX) {
    // The home screen's load can reach this during viewDidLoad, before homeView_ is assigned. Such
    // a call does nothing, and the placeViews(0) there sets the first layout.
    if (!homeView_ || !userCenterView_ || !coveredView_) return;
    const double w = ui::Screen::bounds().width();
    const double h = MyNavigationViewController::getScreenHeight();
    homeView_->setFrame({homeX, 0, w, h});
    coveredView_->setFrame(homeView_->frame());
    // With homeX 240 the drawer sits at 0 and the home stack starts at its right edge; with 0 the
    // drawer waits at -240, just off screen.
    const double drawerX = homeX > 0 ? 0 : -kUserCenterWidth;
    userCenterView_->setFrame({drawerX, 0, kUserCenterWidth, h});
}

void RootViewController::showUserCenterWithAnimated(bool animated) {
    // Asking for the view loads it if needed, and the drawer's controller used next is created in
    // viewDidLoad.
    view();
    // The login may have changed since the last opening, so the header is refreshed before it
    // slides in.
    userCenterViewController_->viewAppear();
    if (coveredView_) coveredView_->setHidden(false);
    if (animated) {
        ui::Animation::beginAnimations();
        ui::Animation::setAnimationDuration(kSlideDuration);
        ui::Animation::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    }
    placeViews(kUserCenterWidth);
    if (animated) ui::Animation::commitAnimations();
}

void RootViewController::closeUserCenterWithAnimated(bool animated) {
    view();
    // Hidden ahead of the slide, so isUserCenterOpen is false at once and the home stack can take
    // touches again.
    if (coveredView_) coveredView_->setHidden(true);
    if (animated) {
        ui::Animation::beginAnimations();
        ui::Animation::setAnimationDuration(kSlideDuration);
        ui::Animation::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    }
    placeViews(0);
    if (animated) ui::Animation::commitAnimations();
}

void RootViewController::SwipeGesture() { closeUserCenterWithAnimated(true); }

void RootViewController::phoneCallClick() { HotlineSheet::show(view(), selfAs<RootViewController>()); }

void RootViewController::clickedButtonAtIndex(ui::ActionSheet& /*sheet*/, int index) { HotlineSheet::clicked(index); }
