/*
 * Shows a paged picture view with the navigation bar hidden, then gives the screen back. Loading
 * the view creates the pages and fades them in, each appearance hides the bar and the button
 * board, and the pages' finish callback leads to introDidFinish, which brings the bar back and
 * pops the screen.
 */
#include "classes/shell/home/NewFunctionViewController.h"

#include "classes/shell/CircleViewBoard.h"
#include "classes/shell/home/IntroPagesView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void NewFunctionViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    showIntroWithCrossDissolve();
}

void NewFunctionViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    CircleViewBoard::defaultButtonBoard()->hidBoard();
}

void NewFunctionViewController::showIntroWithCrossDissolve() {
    const bool tall = ui::Screen::bounds().height() == 568;
    std::vector<std::string> pictures = tall ? std::vector<std::string>{"4.0_1.jpg", "4.0_2.jpg", "4.0_3.png",
                                                                        "4.0_4.png", "4.0_5.png"}
                                             : std::vector<std::string>{"3.5_1.png", "3.5_2.png", "3.5_3.png",
                                                                        "3.5_4.png", "3.5_5.png"};
    const bool flat = ui::Device::systemVersionNumber() >= 7.0;
    // Below system version 7.0 the pages are 20 points shorter: 548 instead of 568, or 460 instead
    // of 480.
    const double height = tall ? (flat ? 568 : 548) : (flat ? 480 : 460);
    introView_ = std::make_shared<IntroPagesView>(ui::Rect(0, 0, view()->frame().width(), height), std::move(pictures));
    // The controller owns the intro view, which keeps this callback, so a strong capture would
    // keep both alive.
    std::weak_ptr<NewFunctionViewController> weak = selfAs<NewFunctionViewController>();
    introView_->setOnFinish([weak] {
        if (auto self = weak.lock()) self->introDidFinish();
    });
    introView_->showInView(view(), kAppearDuration);
}

void NewFunctionViewController::introDidFinish() {
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        nav->pop(true);
    }
    // Any stored value other than this exact text, or none at all, leaves the board hidden.
    if (foundation::UserDefaults::standard().stringForKey("CircleViewIsOn") == "CircleViewShow")
        CircleViewBoard::defaultButtonBoard()->presentBoard();
}
