/*
 * Runs a small sample app end to end through the driver, reading the screen as a text dump and
 * acting on what is visible: rows, buttons, fields, alerts and the back button. The same form is
 * then filled in through one-line text commands, which report success or a message. A last test
 * builds its own window without the sample app, to check that the driver finds a navigation stack
 * joined to the root only by its view.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/testing/CommandRunner.h"
#include "platform/testing/Driver.h"
#include "platform/testing/SampleAppDelegate.h"
#include "platform/testing/SampleScreen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/TableView.h"

using namespace ui;
using ui::testing::Driver;

namespace {

class SampleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object is shared by the whole process, so each test gives it a new
        // delegate, and does so before launch, which relies on it.
        Application::shared().setDelegate(std::make_shared<ui::testing::SampleAppDelegate>());
        Application::shared().launch();
        d.settle();
    }
    foundation::ScopedManualClock clock;
    Driver d;
};

TEST_F(SampleScreenTest, TableFormAndAlertsThroughTheDriver) {
    EXPECT_EQ(d.topViewController()->className(), "SampleScreen");
    std::string screen = d.dump();
    EXPECT_NE(screen.find("screen: SampleScreen \"示例\""), std::string::npos) << screen;
    EXPECT_NE(screen.find("TableView sections=1 rows=3"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Label \"北京\""), std::string::npos) << screen;

    // A row opens its detail; back returns.
    ASSERT_TRUE(d.selectRow("上海")) << d.lastError();
    EXPECT_EQ(d.topViewController()->className(), "SampleDetailScreen");
    EXPECT_TRUE(d.find("机场代码 SHA"));
    ASSERT_TRUE(d.back()) << d.lastError();
    EXPECT_EQ(d.topViewController()->className(), "SampleScreen");

    // An empty form answers with an alert.
    ASSERT_TRUE(d.tap("提交")) << d.lastError();
    EXPECT_NE(d.dump().find("alert \"提示\" \"请输入姓名\""), std::string::npos) << d.dump();
    // The row is still on the screen underneath, so only the alert makes this tap fail.
    EXPECT_FALSE(d.tap("北京")); // the alert is in the way
    ASSERT_TRUE(d.tapAlertButton("确定"));

    // Fields by the label beside them and by placeholder; the phone field takes digits only.
    ASSERT_TRUE(d.type("姓名", "张三")) << d.lastError();
    EXPECT_TRUE(Keyboard::isVisible());
    // Without the "a" the digits are 1380013800099; the field keeps the first eleven, 13800138000,
    // and drops the final 99.
    ASSERT_TRUE(d.type("请输入手机号", "138a0013800099")) << d.lastError();
    auto screenVc = std::dynamic_pointer_cast<ui::testing::SampleScreen>(d.topViewController());
    // The pointer is used from here on, so the test has to stop if the top screen is of another
    // type.
    ASSERT_TRUE(screenVc);
    EXPECT_EQ(screenVc->phoneField()->text(), "13800138000");
    ASSERT_TRUE(d.tap("提交"));
    // Submitting the form also puts the keyboard away.
    EXPECT_FALSE(Keyboard::isVisible());
    ASSERT_TRUE(d.tapAlertButton(1));
    EXPECT_EQ(screenVc->status()->text(), "已提交：张三");
}

TEST_F(SampleScreenTest, TheSameThroughCommands) {
    ui::testing::CommandRunner run(d);
    // The lines build on one another: back undoes the select, both fields must be filled before
    // the tap, and the alert answered is the one the tap raised. A comment line counts as a
    // success.
    for (const char* line : {"# a comment", "select 北京", "back", "type 姓名 李四", "type 手机号 13900139000",
                             "tap 提交", "alert 确定"}) {
        auto r = run.run(line);
        EXPECT_TRUE(r.ok) << line << ": " << r.message;
    }
    EXPECT_NE(d.dump().find("Label \"已提交：李四\""), std::string::npos) << d.dump();
    // A command that fails returns its reason and leaves the runner usable, as the quit after it
    // shows.
    auto bad = run.run("tap 不存在");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "nothing visible reads \"不存在\"");
    EXPECT_TRUE(run.run("quit").quit);
    // Quotes keep words with a space between them as one argument and are themselves dropped.
    EXPECT_EQ(ui::testing::CommandRunner::split("type \"出发 城市\" PEK"),
              (std::vector<std::string>{"type", "出发 城市", "PEK"}));
}

} // namespace

namespace {

TEST(DriverTest, FindsANavigationStackAddedByHandInsideAPlainRootScreen) {
    // The way the root container holds the home stack: its view added to the root's view.
    auto root = std::make_shared<ViewController>();
    auto home = std::make_shared<ViewController>();
    home->setTitle("首页");
    auto nav = std::make_shared<NavigationController>(home);
    auto window = std::make_shared<Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // This view is the only link between the stack and the window, as nav is neither the root
    // controller nor handed to it.
    root->view()->addSubview(nav->view());
    auto detail = std::make_shared<ViewController>();
    detail->setTitle("详情");
    nav->push(detail, false);

    Driver d;
    EXPECT_EQ(d.topViewController(), detail);
    EXPECT_NE(d.dump().find("NavigationBar title=\"详情\""), std::string::npos) << d.dump();
    ASSERT_TRUE(d.back()) << d.lastError();
    EXPECT_EQ(d.topViewController(), home);
    // home is the bottom of the stack, so there is nothing to go back to and the reason is left in
    // lastError.
    EXPECT_FALSE(d.back());
    EXPECT_EQ(d.lastError(), "there is no back button");
}

} // namespace
