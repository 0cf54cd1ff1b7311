#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// A screen whose title reads like its button, the button drawn with a label inside it, and a
// picture button named only by its accessibility label.
struct LookAlikes {
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ViewController> vc = std::make_shared<ViewController>();
    int taps = 0;
    int pictureTaps = 0;

    LookAlikes() {
        window->setRootViewController(vc);
        window->makeKeyAndVisible();
        auto button = std::make_shared<Button>(Rect{20, 200, 280, 44});
        button->setTitle("登 录");
        button->addAction(TouchUpInside, [this] { ++taps; });
        vc->view()->addSubview(button);
        auto title = std::make_shared<Label>(Rect{0, 20, 320, 44});
        title->setText("登 录");
        vc->view()->addSubview(title); // drawn after the button: found first
        auto picture = std::make_shared<Button>(Rect{20, 300, 80, 80});
        picture->setAccessibilityLabel("酒店");
        picture->addAction(TouchUpInside, [this] { ++pictureTaps; });
        vc->view()->addSubview(picture);
    }
};

TEST(DriverTest, ATapByTextReachesTheViewThatAnswersAndTheDumpNamesLabelledButtons) {
    foundation::ScopedManualClock clock;
    LookAlikes screen;
    ui::testing::Driver d;
    ASSERT_TRUE(d.tap("登 录")) << d.lastError();
    EXPECT_EQ(screen.taps, 1);
    EXPECT_NE(d.dump().find("Button \"酒店\""), std::string::npos) << d.dump();
    ASSERT_TRUE(d.tap("酒店")) << d.lastError();
    EXPECT_EQ(screen.pictureTaps, 1);
}

} // namespace
