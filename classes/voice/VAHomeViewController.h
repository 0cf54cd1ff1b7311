#pragma once
// The voice assistant's chat screen, declared with what the floating board and the application
// delegate use of it: a phrase to ask once its speech engine is ready, a typed question asked
// at once, its shortcut menu, and its location manager. The voice code builds the screen under
// the same name.
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"

namespace device {
class LocationManager;
}

class VAHomeViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "VAHomeViewController"; }

    // Makes itself the floating board's screen.
    void viewDidLoad() override;

    void setTextString(std::string phrase) { textString_ = std::move(phrase); }
    const std::string& textString() const { return textString_; }
    void setSentoutText(const std::string& text) { sentTexts_.push_back(text); }
    const std::vector<std::string>& sentTexts() const { return sentTexts_; }
    void hideMenuView(const void* /*unused*/) { menuHidden_ = true; }
    bool isMenuHidden() const { return menuHidden_; }

    std::shared_ptr<device::LocationManager> locationManager();

private:
    std::string textString_;
    std::vector<std::string> sentTexts_;
    bool menuHidden_ = false;
    std::shared_ptr<device::LocationManager> locationManager_;
};
