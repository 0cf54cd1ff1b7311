#pragma once
// The first-launch introduction: five full-screen pictures the user swipes through; at the
// end the screen leaves the stack and the home screen shows again.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"

namespace ui {
class ScrollView;
}

class IntroPagesView;

class NewFunctionViewController : public MyNavigationViewController {
public:
    static constexpr double kAppearDuration = 1.0;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "NewFunctionViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override { MyNavigationViewController::didReceiveMemoryWarning(); }

    void showIntroWithCrossDissolve();
    // The intro's end: the bar comes back, the screen leaves, the board returns if switched on.
    void introDidFinish();

    std::shared_ptr<IntroPagesView> introView() const { return introView_; }
    // Declared for the layout; the intro does not use them.
    std::shared_ptr<ui::ScrollView> scrollView;
    std::vector<std::string> images;

private:
    std::shared_ptr<IntroPagesView> introView_;
};
