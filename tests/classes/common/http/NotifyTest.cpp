// Alerts asked from any thread appear later on the main thread, one after the other, with the
// texts of the current language.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace {

// Keeps the tapped indexes in order, so a test can see both how often the delegate was called and
// with what.
struct Tapped : ui::AlertViewDelegate {
    std::vector<int> indexes;
    void clickedButtonAtIndex(ui::AlertView&, int index) override { indexes.push_back(index); }
};

// Runs the main loop for at most ten seconds. On a time-out it returns null, which callers must
// check before use.
std::shared_ptr<ui::Alert> waitForAlert() {
    EXPECT_TRUE(foundation::RunLoop::main().runUntil(
        [] { return ui::Application::shared().visibleAlert() != nullptr; }, 10.0));
    return ui::Application::shared().visibleAlert();
}

TEST(Notify, FromAWorkerShowsOnMainWithDefaultTitleAndButton) {
    InternationalUtil::setUserlanguage("zh-Hans");
    std::thread worker([] { Notify::showAlertDialog({}, std::string("出错了")); });
    // After the join the request has certainly been made, so the missing alert below is due to the
    // main loop not having run.
    worker.join();
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr); // not before the main loop runs
    auto alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "出错了");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
}

TEST(Notify, TwoAlertsShowOneAfterTheOtherAndTellTheDelegate) {
    auto delegate = std::make_shared<Tapped>();
    Notify::showAlertDialog(delegate, std::string("一"));
    Notify::showAlertDialog(delegate, std::string("标题"), std::nullopt);
    EXPECT_EQ(ui::Application::shared().visibleAlert(), nullptr); // later, even from main
    auto first = waitForAlert();
    // The first alert may show before the second request is handled. Draining the loop queues
    // both, and the visible one counts as pending too.
    foundation::RunLoop::main().runUntilIdle();
    ASSERT_EQ(ui::Application::shared().pendingAlerts().size(), 2u);
    EXPECT_EQ(first->message(), "一");
    first->tapButton(0);
    // The next alert must be there right after the tap, without another run of the loop.
    auto second = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title(), "标题");
    EXPECT_EQ(second->message(), "");
    second->tapButton(0);
    EXPECT_EQ(delegate->indexes, (std::vector<int>{0, 0}));
}

TEST(Notify, TextsOfTheCurrentLanguage) {
    InternationalUtil::setUserlanguage("en");
    Notify::showAlertDialog({}, std::string("x"));
    auto alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), localized("trip_common_util_notify_001", "提示"));
    // The line above would also hold if both sides fell back to the Chinese default. The literal
    // proves that the English text was found.
    EXPECT_EQ(alert->title(), "Notice");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
}

} // namespace
