/*
 * Checks the order in which alerts and action sheets take the screen, the index each button gets
 * and the delegate calls that a tap or a dismissal sets off. One recorder serves as delegate for
 * both kinds and writes what it hears into a log, which the tests compare with the expected
 * sequence. The visible alert is read from the shared Application, so each test dismisses whatever
 * it has shown before it ends.
 */
#include <gtest/gtest.h>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// The title starts every entry, so one log can tell several alerts apart. For a sheet only the
// click is recorded.
struct Recorder : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> log;
    void clickedButtonAtIndex(AlertView& a, int i) override { log.push_back(a.title() + " click " + std::to_string(i)); }
    void willPresent(AlertView& a) override { log.push_back(a.title() + " willPresent"); }
    void willDismiss(AlertView& a, int i) override { log.push_back(a.title() + " willDismiss " + std::to_string(i)); }
    void didDismiss(AlertView& a, int i) override { log.push_back(a.title() + " didDismiss " + std::to_string(i)); }
    void clickedButtonAtIndex(ActionSheet& s, int i) override { log.push_back(s.title() + " click " + std::to_string(i)); }
};

TEST(AlertTest, AlertsShowOneAfterTheOtherWithCancelAtIndexZero) {
    auto rec = std::make_shared<Recorder>();
    auto first = std::make_shared<AlertView>("一", "m1", rec, "取消", std::vector<std::string>{"确定", "重试"});
    auto second = std::make_shared<AlertView>("二", "m2", rec, "", std::vector<std::string>{"好"});
    // A cancel title takes index 0 and pushes the others up: 取消 0, 确定 1, 重试 2. An empty cancel
    // title makes no button, so second reports -1 and its 好 sits at 0.
    EXPECT_EQ(first->cancelButtonIndex(), 0);
    EXPECT_EQ(first->firstOtherButtonIndex(), 1);
    EXPECT_EQ(first->buttonTitleAtIndex(2), "重试");
    EXPECT_EQ(second->cancelButtonIndex(), -1);
    EXPECT_EQ(second->firstOtherButtonIndex(), 0);

    first->show();
    second->show();
    auto& app = Application::shared();
    EXPECT_EQ(app.visibleAlert(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    first->tapButton(1);
    EXPECT_EQ(app.visibleAlert(), second);
    second->tapButton(0);
    EXPECT_EQ(app.visibleAlert(), nullptr);
    // The second alert's willPresent comes only after the first one's didDismiss, so the two never
    // overlap.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"一 willPresent", "一 click 1", "一 willDismiss 1", "一 didDismiss 1",
                                                  "二 willPresent", "二 click 0", "二 willDismiss 0", "二 didDismiss 0"}));
    // Dismissal by code makes no click.
    rec->log.clear();
    auto third = std::make_shared<AlertView>("三", "", rec, "OK");
    third->show();
    // The index passed in still reaches willDismiss and didDismiss.
    third->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"三 willPresent", "三 willDismiss 0", "三 didDismiss 0"}));
}

TEST(AlertTest, ActionSheetPutsDestructiveFirstAndCancelLast) {
    auto rec = std::make_shared<Recorder>();
    auto sheet = std::make_shared<ActionSheet>("热线", rec, "取消", "删除", std::vector<std::string>{"拨打", "复制"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "拨打");
    // Cancel closes the list here, unlike in an alert: 删除 0, 拨打 1, 复制 2, 取消 3. Without a
    // destructive title, as in plain below, the rest move down by one.
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    auto plain = std::make_shared<ActionSheet>("热线", rec, "取消", "", std::vector<std::string>{"拨打"});
    EXPECT_EQ(plain->buttonTitleAtIndex(0), "拨打");
    EXPECT_EQ(plain->cancelButtonIndex(), 1);
    EXPECT_EQ(plain->destructiveButtonIndex(), -1);

    // Sheets and alerts share the queue.
    auto alert = std::make_shared<AlertView>("提示", "", rec, "确定");
    alert->show();
    plain->showInView(nullptr);
    EXPECT_FALSE(plain->isVisible());
    alert->tapButton(0);
    EXPECT_TRUE(plain->isVisible());
    plain->tapButton(0);
    // Still the last entry after the sheet has gone, because the recorder keeps no dismissal of a
    // sheet.
    EXPECT_EQ(rec->log.back(), "热线 click 0");
}

TEST(AlertTest, AnAlertBlocksTouchesOnTheScreen) {
    auto w = std::make_shared<Window>();
    w->makeKeyAndVisible();
    auto alert = std::make_shared<AlertView>("提示", "", std::weak_ptr<AlertViewDelegate>(), "确定");
    alert->setAlertViewStyle(AlertViewStyle::LoginAndPasswordInput);
    ASSERT_TRUE(alert->textFieldAtIndex(1));
    EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
    // The login style has its password field at index 1; asking past it gives an empty result.
    EXPECT_FALSE(alert->textFieldAtIndex(2));
    alert->show();
    // The same point is tapped with the alert up and again after it has gone, so only the alert
    // can account for the different answers.
    EXPECT_FALSE(w->tap({10, 10}));
    alert->tapButton(0);
    EXPECT_TRUE(w->tap({10, 10}));
}

} // namespace
