/*
 * Drives the share sheet through a simulated screen and checks where its choices end up. The
 * fixture puts the static SDK and composer fakes into a known state, shows the panel and lets its
 * animation settle. A test then taps a target by index and follows the choice to a recorded SDK
 * request, a presented composer or an alert. Because the fakes are static, device settings have to
 * be made after the reset and before the tap they should affect. The last test lays out a share
 * button by itself, without fixture or screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/Label.h"

#include "classes/common/controls/UIButtonCustom.h"
#include "classes/web/COShareView.h"
#include "classes/web/ShareButton.h"
#include "platform/device/MailComposer.h"
#include "platform/device/SmsComposer.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "tests/support/ScreenHost.h"

namespace {

class SharePanelTest : public ::testing::Test {
protected:
    // Resets before registering, so the app registrations are the ones left standing.
    // WhatTheDeviceLacksIsSaid also calls this by hand for each case, so it has to work repeatedly
    // within one test.
    void SetUp() override {
        sdk::WeChat::reset();
        sdk::Weibo::reset();
        device::MailComposer::reset();
        device::SmsComposer::reset();
        sdk::WeChat::registerApp("wx0123456789abcdef");
        sdk::Weibo::registerApp("1234567890");
    }
    // The fakes keep static state that outlives the fixture. A device capability or a recorded
    // request left behind would show up in later tests.
    void TearDown() override {
        sdk::WeChat::reset();
        sdk::Weibo::reset();
        device::MailComposer::reset();
        device::SmsComposer::reset();
    }

    // Returns after settling, so callers compare frames with the resting position of the sheet and
    // not with a point on its way up.
    std::shared_ptr<COShareView> open(const std::string& text = "春季特惠 http://m.example/a") {
        auto panel = COShareView::showShareViewContent(text);
        host.driver.settle();
        return panel;
    }
    // The target buttons of the sheet, by index.
    std::shared_ptr<UIButtonCustom> target(int index) {
        // Takes the first button whose index matches, whichever panel it belongs to. With two
        // panels on screen the answer could come from the wrong one, so tests remove a panel
        // before opening another.
        for (auto& v : host.driver.findAllByClass("UIButtonCustom"))
            if (auto b = std::dynamic_pointer_cast<UIButtonCustom>(v); b && b->index() == index) return b;
        return nullptr;
    }
    void choose(int index) {
        // A failed ASSERT in a void helper leaves just the helper. The calling test runs on and
        // will report follow-up failures too.
        ASSERT_TRUE(host.driver.tap(target(index))) << host.driver.lastError();
        host.driver.settle();
    }
    // The message of the alert on screen ("" when none), answered with its button.
    std::string answerAlert() {
        host.driver.settle();
        auto alert = ui::Application::shared().visibleAlert();
        // An alert with an empty message would give the same result as no alert, so a test
        // expecting "" relies on the alerts having text.
        if (!alert) return "";
        EXPECT_EQ(alert->title(), "提示");
        std::string message = alert->message();
        EXPECT_TRUE(host.driver.tapAlertButton("确定"));
        return message;
    }
    std::shared_ptr<ui::ViewController> presented() { return host.nav->presentedViewController(); }

    // Declared before the host, so it is constructed first and destroyed last: the screen lives
    // entirely under the manual clock.
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
};

TEST_F(SharePanelTest, TheStandardTargetsLieInTwoRowsOnASheetThatSlidesUp) {
    auto panel = open();
    EXPECT_EQ(panel->superview(), host.nav->view());
    EXPECT_EQ(panel->frame(), host.nav->view()->bounds());
    EXPECT_EQ(panel->backgroundColor(), ui::Color::black().withAlpha(0.5));
    // The sheet rests on the bottom edge of a 320 by 568 screen: 568 - 236 puts its top at 332.
    EXPECT_EQ(panel->shareItemBG()->frame(), ui::Rect(0, 568 - 236, 320, 236));
    EXPECT_TRUE(host.driver.find("请选择分享方式"));

    // Four targets fit in a row, with columns 76 apart and rows 90 apart. Index 4 is therefore
    // column 0 of row 1: x = 16, y = 50 + 90 = 140.
    const std::pair<const char*, ui::Rect> expected[] = {
        {"新浪微博", {16, 50, 60, 60}}, {"微信", {92, 50, 60, 60}},  {"微信朋友圈", {168, 50, 60, 60}},
        {"短信", {244, 50, 60, 60}},    {"邮件", {16, 140, 60, 60}},
    };
    ASSERT_EQ(panel->arrayItems().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(panel->arrayItems()[i].nameItem(), expected[i].first);
        EXPECT_EQ(panel->arrayItems()[i].contentItem(), "春季特惠 http://m.example/a");
        ASSERT_TRUE(target(i));
        EXPECT_EQ(target(i)->frame(), expected[i].second);
        // The name under the target (the target itself reads the same).
        auto names = host.driver.findAll(expected[i].first, [](ui::View& v) { return dynamic_cast<ui::Label*>(&v) != nullptr; });
        ASSERT_FALSE(names.empty());
        auto name = names.front();
        // In the first row the name starts at 50 + 62 = 112 and ends at 130, which leaves 10
        // before the next row of targets at 140.
        EXPECT_EQ(name->frame(), ui::Rect(expected[i].second.x(), expected[i].second.y() + 62, 60, 18));
    }
}

TEST_F(SharePanelTest, MoreThanThreeRowsAreCutToOneHeight) {
    std::vector<ShareModel> items;
    // Thirteen items are the smallest number that needs a second target beyond three full rows of
    // four minus none: index 12 is the first in row 12 / 4 = 3.
    for (int i = 0; i < 13; ++i) items.emplace_back("t" + std::to_string(i), "x.png", "text");
    auto panel = COShareView::showShareViewModelItems(items);
    host.driver.settle();
    EXPECT_EQ(panel->shareWay(), 1);
    EXPECT_EQ(panel->shareItemBG()->frame(), ui::Rect(0, 568 - 324, 320, 324));
    EXPECT_EQ(target(12)->frame().y(), 3 * 90 + 50) << "the fourth row lies past the clipped area";
}

TEST_F(SharePanelTest, EachTargetSendsTheTextUnchanged) {
    // The query separators and the percent escapes are there to expose any extra encoding or
    // decoding on the way to a target.
    const std::string text = "春季特惠 http://m.example/a?x=1&y=%E5%A5%BD";
    open(text);
    choose(0);
    choose(1);
    choose(2);
    // Comparing whole lists also proves that a tap sends one request and not two.
    EXPECT_EQ(sdk::Weibo::sentRequests(), std::vector<sdk::Weibo::SendMessageRequest>{{text}});
    // The two chat targets send the same text and differ in the scene alone, in the order they
    // were tapped.
    EXPECT_EQ(sdk::WeChat::sentRequests(), (std::vector<sdk::WeChat::SendMessageRequest>{
                                               {text, true, sdk::WeChat::kSceneSession},
                                               {text, true, sdk::WeChat::kSceneTimeline}}));
    // Handing the text to an SDK raises no notice, unlike the composers below, which report how
    // they ended.
    EXPECT_EQ(answerAlert(), "");

    choose(3);
    auto sms = std::dynamic_pointer_cast<device::SmsComposer>(presented());
    ASSERT_TRUE(sms);
    EXPECT_EQ(sms->body(), text);
    ASSERT_TRUE(host.driver.tap("发送"));
    EXPECT_EQ(answerAlert(), "已发送");
    EXPECT_FALSE(presented());

    // Mail has to be switched on here, since the fakes start without it; the "no mail account"
    // case below depends on that same default.
    device::MailComposer::setCanSendMail(true);
    choose(4);
    auto mail = std::dynamic_pointer_cast<device::MailComposer>(presented());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject(), "");
    EXPECT_EQ(mail->messageBody(), text);
    EXPECT_FALSE(mail->isHTML());
    ASSERT_TRUE(host.driver.tap("取消"));
    EXPECT_EQ(answerAlert(), "用户取消发送");
    EXPECT_FALSE(presented());
    EXPECT_TRUE(host.driver.find("请选择分享方式")) << "the panel stays open";
}

TEST_F(SharePanelTest, WhatTheDeviceLacksIsSaid) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int target;
        const char* alert;
    };
    // A composer that exists but cannot send gets an explanation, while one that is not available
    // at all is passed over silently, hence the empty alerts in the last two cases.
    const Case cases[] = {
        {"no Weibo", [] { sdk::Weibo::setInstalled(false); }, 0, "您还未安装新浪微博"},
        {"no WeChat", [] { sdk::WeChat::setInstalled(false); }, 1, "您还未安装微信客户端！"},
        {"no WeChat for moments", [] { sdk::WeChat::setInstalled(false); }, 2, "您还未安装微信客户端！"},
        {"no texts", [] { device::SmsComposer::setCanSendText(false); }, 3, "设备不支持短信功能"},
        {"no mail account", [] {}, 4, "设备不支持邮件功能或者邮件未配置"},
        {"no SMS screen at all", [] { device::SmsComposer::setAvailable(false); }, 3, ""},
        {"no mail screen at all", [] { device::MailComposer::setAvailable(false); }, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's missing capability, so that a case differs from the default
        // device in one respect.
        SetUp();
        c.setUp();
        auto panel = open();
        choose(c.target);
        EXPECT_EQ(answerAlert(), c.alert);
        EXPECT_FALSE(presented());
        EXPECT_TRUE(sdk::WeChat::sentRequests().empty() && sdk::Weibo::sentRequests().empty());
        EXPECT_TRUE(panel->superview()) << "the panel stays open";
        // The panel stays open after a refusal. Left in place, its buttons could be the ones
        // target() finds in the next case.
        panel->removeFromSuperview();
    }
}

TEST_F(SharePanelTest, ComposerResultsAreSaidAndTheComposerCloses) {
    device::MailComposer::setCanSendMail(true);
    // The result is stored as a plain int because the two composers have separate enums. The
    // target number tells which enum it came from.
    const std::tuple<int, int, const char*> cases[] = {
        // target, result (as the composers number them), notice
        {4, int(device::MailComposeResult::Saved), "已保存"},
        {4, int(device::MailComposeResult::Failed), "发送失败"},
        {3, int(device::MessageComposeResult::Cancelled), "用户取消发送"},
        {3, int(device::MessageComposeResult::Failed), "发送失败"},
    };
    // One panel serves all the cases, because it stays open after a composer closes.
    open();
    for (const auto& [which, result, notice] : cases) {
        SCOPED_TRACE(notice);
        choose(which);
        // The type of the presented composer decides which enum the number is turned back into.
        if (auto mail = std::dynamic_pointer_cast<device::MailComposer>(presented()))
            mail->finish(device::MailComposeResult(result));
        else if (auto sms = std::dynamic_pointer_cast<device::SmsComposer>(presented()))
            sms->finish(device::MessageComposeResult(result));
        else
            FAIL() << "no composer";
        EXPECT_EQ(answerAlert(), notice);
        EXPECT_FALSE(presented());
    }
}

TEST_F(SharePanelTest, AnUnknownTargetFails) {
    // The name is outside the five standard ones. Index 0 is valid, so the failure comes from the
    // item's name and not from its position.
    COShareView::showShareViewModelItems({ShareModel("QQ", "qq.png", "text")});
    host.driver.settle();
    choose(0);
    EXPECT_EQ(answerAlert(), "分享失败");
}

TEST_F(SharePanelTest, OnlyATouchOnTheBackdropCloses) {
    auto panel = open();
    // The heading's parent is touched, which lies inside the sheet, so this tap must not count as
    // one on the backdrop.
    ASSERT_TRUE(host.driver.tap(host.driver.find("请选择分享方式")->superview()));
    EXPECT_TRUE(panel->superview()) << "a touch on the sheet's blank area";
    EXPECT_NE(host.driver.dump().find("#shareBackdrop"), std::string::npos) << host.driver.dump();
    ASSERT_TRUE(host.driver.tap("shareBackdrop")) << host.driver.lastError();
    EXPECT_FALSE(panel->superview());

    // With no items there is no sheet, yet the panel still covers the screen and has to remain
    // closable by touch.
    auto empty = COShareView::showShareViewModelItems({});
    host.driver.settle();
    EXPECT_FALSE(empty->shareItemBG());
    EXPECT_TRUE(empty->superview());
    ASSERT_TRUE(host.driver.tap(empty));
    EXPECT_FALSE(empty->superview());
}

TEST(ShareButtonTest, StacksThePictureAboveTheTitle) {
    auto button = std::make_shared<ShareButton>(ui::Rect(0, 0, 76, 100));
    button->setImage(ui::Image::named("weixin72.png"));
    button->setTitle("微信");
    button->layoutIfNeeded();
    // A second pass over views that already have frames: the positions below must hold after
    // repeated layout.
    button->layoutSubviews();
    const double pictureHeight = button->imageView()->frame().height();
    // Centred in the width of 76, with its top 10 below the button's edge. A picture 60 high has
    // its centre at y = 40, and its title starts at 80, 10 below the picture.
    EXPECT_EQ(button->imageView()->center(), (ui::Point{38, pictureHeight / 2 + 10}));
    const ui::Rect title = button->titleLabel()->frame();
    EXPECT_EQ(title.x(), 0);
    EXPECT_EQ(title.y(), pictureHeight + 20);
    EXPECT_EQ(title.width(), 76);
    EXPECT_EQ(button->titleLabel()->textAlignment(), ui::TextAlignment::Center);
}

} // namespace
