/*
 * Drives the feedback screen through a test driver against a local fake host and checks what is
 * sent, what is shown and which screen is left on the navigation stack. The fixture points the
 * app's addresses at the host's port and installs a default feedback answer; a test that wants
 * another answer routes the same path again before it submits. Screen tests then call open, type
 * and tap, and wait for the alert or the thanks. One test skips the screen and calls the blocking
 * sender from a background thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/shell/feedback/FeedBackDataCenter.h"
#include "classes/shell/feedback/FeedbackSuccessView.h"
#include "classes/shell/feedback/FeedbackViewController.h"
#include "classes/shell/feedback/GetFeedbackData.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/ShellRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "tests/support/DeepJson.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/SharedState.h"

namespace {

// The feedback screen opened over a plain screen, against the fake host's feedback form.
class Feedback : public ::testing::Test {
protected:
    void SetUp() override {
        host.start();
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
        InternationalUtil::setUserlanguage("zh-Hans");
        hostsim::installFeedback(host);
    }
    void TearDown() override {
        // The screen host goes before the server stops; the shared data centre is dropped so that
        // the next test does not inherit its state.
        screens.reset();
        host.stop();
        Url::setAllRootsHost("");
        lanyu::testing::dropShared<FeedBackDataCenter>();
        lanyu::testing::resetScreens();
    }
    void open() {
        // Every call builds a new screen host and controller, which lets one test open the screen
        // several times. Settling lets the push finish before views are touched.
        screens = std::make_unique<lanyu::testing::ScreenHost>();
        screen = std::make_shared<FeedbackViewController>();
        screen->setTitle("意见反馈");
        screens->nav->push(screen, true);
        screens->driver.settle();
    }
    ui::testing::Driver& driver() { return screens->driver; }
    std::string alertMessage() {
        // Pending work runs first, so an alert that is just being raised is seen. An empty result
        // stands for no alert.
        driver().runUntilIdle();
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    bool feedbackShown() const { return screens->nav->topViewController() == screen; }
    // The host's acceptance waits until the returned promise is kept (ten seconds at most).
    std::shared_ptr<std::promise<void>> holdTheAnswer() {
        // The handler holds only the future, so the caller's pointer is the promise's sole owner.
        // If a test ends early without keeping the promise, its destruction makes the future ready
        // and the handler stops waiting.
        auto gate = std::make_shared<std::promise<void>>();
        auto answered = gate->get_future().share();
        host.route(hostsim::kFeedbackPath, [answered](const hostsim::Request&) {
            answered.wait_for(std::chrono::seconds(10));
            return hostsim::Reply::json({{"statusCode", "Y"}});
        });
        return gate;
    }

    foundation::ScopedManualClock clock;
    hostsim::FakeHost host;
    std::unique_ptr<lanyu::testing::ScreenHost> screens;
    std::shared_ptr<FeedbackViewController> screen;
};

TEST_F(Feedback, SendsThenThanksAndClosesThreeSecondsLater) {
    // The answer is held before submitting, so the sending text can be observed; otherwise the
    // thanks might replace it first.
    auto gate = holdTheAnswer();
    open();
    EXPECT_TRUE(driver().find("您反馈的意见和建议，对我们日后改进有很大帮助。非常感谢！"));
    ASSERT_TRUE(driver().type(screen->textView(), "座椅很舒服")) << driver().lastError();
    EXPECT_TRUE(screen->textViewPlaceholder()->isHidden());
    ASSERT_TRUE(driver().type("联系电话", "13800000000")) << driver().lastError();
    ASSERT_TRUE(driver().type("电子邮箱", "null")) << driver().lastError();
    ASSERT_TRUE(driver().tap("提  交")) << driver().lastError();
    EXPECT_TRUE(driver().find("反馈提交中..."));

    gate->set_value();
    ASSERT_TRUE(driver().waitUntil([&] { return static_cast<bool>(driver().find("提交成功，感谢您的支持！")); }));
    const auto sent = host.requestsTo(hostsim::kFeedbackPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("content"), "座椅很舒服");
    EXPECT_EQ(sent[0].field("cellphoneNo"), "13800000000");
    EXPECT_EQ(sent[0].field("email"), "") << "a typed \"null\" travels as an empty e-mail";

    // The two steps straddle the three-second delay: at 2.9 s the screen must still be there, at
    // 3.1 s it must be gone.
    driver().advance(2.9);
    EXPECT_TRUE(feedbackShown());
    driver().advance(0.2);
    driver().settle();
    EXPECT_FALSE(feedbackShown());
}

TEST_F(Feedback, TheBlockingSenderPostsTheSameFieldsAndAnswersTheReply) {
    // Its callers run it on a background thread.
    auto send = [] {
        nlohmann::json reply;
        // done is atomic because two threads use it, and it is set only after reply is written, so
        // seeing it true means reply is complete.
        std::atomic<bool> done{false};
        foundation::Dispatch::globalAsync([&] {
            // The sender takes content, e-mail and phone in that order; "NULL" in capitals must be
            // emptied just as the typed "null" is.
            reply = GetFeedbackData().saveFeedBackMessage({"座椅很舒服", "NULL", "13800000000"});
            done = true;
            // Without the wake-up the main loop could sleep on and not test done again until
            // something else woke it.
            foundation::RunLoop::main().wakeUp();
        });
        EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return done.load(); }));
        return reply;
    };
    host.route(hostsim::kFeedbackPath, [](const hostsim::Request&) {
        return hostsim::Reply::json({{"statusCode", "Y"}, {"statusDescription", "ok"}});
    });
    EXPECT_EQ(send().value("statusCode", ""), "Y");
    const auto sent = host.requestsTo(hostsim::kFeedbackPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query.at("content"), "座椅很舒服");
    EXPECT_EQ(sent[0].query.at("email"), "");
    EXPECT_EQ(sent[0].query.at("cellphoneNo"), "13800000000");

    // A reply nested far too deep is unreadable, as one that is no dictionary: an empty one.
    host.route(hostsim::kFeedbackPath, [](const hostsim::Request&) {
        return hostsim::Reply::bytes(lanyu::testing::deepUnder("statusDescription", R"("statusCode":"Y")"),
                                     "application/json");
    });
    EXPECT_EQ(send(), nlohmann::json::object());
}

// Leaving while the opinion is on its way: the late answer shows nothing and closes nothing.
TEST_F(Feedback, LeavingMidRequestLeavesTheNextScreenAlone) {
    auto gate = holdTheAnswer();
    open();
    auto below = screens->nav->viewControllers().front();
    ASSERT_TRUE(driver().type("联系电话", "13800000000"));
    ASSERT_TRUE(driver().tap("提  交"));
    // The request must have reached the host before leaving, or the test would not cover an answer
    // that is still outstanding.
    ASSERT_TRUE(driver().waitUntil([&] { return !host.requestsTo(hostsim::kFeedbackPath).empty(); }));
    ASSERT_TRUE(driver().back()) << driver().lastError() << driver().dump();
    driver().settle();
    ASSERT_EQ(screens->nav->topViewController(), below);
    gate->set_value();
    ASSERT_TRUE(lanyu::testing::waitUntilIdle(driver()));
    // Five seconds exceed the three-second closing delay, so a timer started by the late answer
    // would have fired by now.
    driver().advance(5);
    driver().settle();
    EXPECT_EQ(screens->nav->topViewController(), below);
    EXPECT_EQ(screens->nav->viewControllers().size(), 1u);
    EXPECT_EQ(alertMessage(), "");
    EXPECT_FALSE(driver().find("提交成功，感谢您的支持！"));
}

// A tap on the thanks closes at once; the timer then closes nothing more.
TEST_F(Feedback, TapOnTheThanksClosesAtOnceAndOnlyOnce) {
    open();
    auto middle = std::make_shared<FeedbackViewController>();
    // The stack becomes plain screen, middle, screen. A second close would take middle away too,
    // which the last check would notice.
    screens->nav->setViewControllers({screens->nav->viewControllers().front(), middle, screen}, false);
    driver().settle();
    ASSERT_TRUE(driver().type("联系电话", "13800000000"));
    ASSERT_TRUE(driver().tap("提  交"));
    ASSERT_TRUE(driver().waitUntil([&] { return static_cast<bool>(driver().find("提交成功，感谢您的支持！")); }));
    ASSERT_TRUE(driver().tap(driver().findById("feedbackOverlay"))) << driver().lastError();
    EXPECT_EQ(screens->nav->topViewController(), middle);
    driver().advance(5);
    driver().settle();
    EXPECT_EQ(screens->nav->topViewController(), middle);
}

// The host refuses (here: no contact given): its text, the overlay gone, the inputs kept.
TEST_F(Feedback, RefusalShowsTheHostTextAndKeepsTheInputs) {
    open();
    ASSERT_TRUE(driver().type(screen->textView(), "意见"));
    ASSERT_TRUE(driver().tap("提  交"));
    ASSERT_TRUE(driver().waitUntil([&] { return !alertMessage().empty(); }));
    EXPECT_EQ(alertMessage(), hostsim::kFeedbackRefusal);
    EXPECT_TRUE(screen->feedbackSuccessView()->isHidden());
    EXPECT_EQ(screen->feedbackSuccessView()->titleLab()->text(), "反馈提交中...");
    EXPECT_EQ(screen->textView()->text(), "意见");
    EXPECT_TRUE(feedbackShown());
}

TEST_F(Feedback, BrokenRepliesShowTheNetworkText) {
    // An empty body, a body that is not JSON and a status 500 must end in the same text. Nothing
    // is typed, and the form is sent all the same.
    for (auto reply : {hostsim::Reply::empty(), hostsim::Reply::nonJson(), hostsim::Reply::status(500)}) {
        host.route(hostsim::kFeedbackPath, [reply](const hostsim::Request&) { return reply; });
        open();
        ASSERT_TRUE(driver().tap("提  交"));
        ASSERT_TRUE(driver().waitUntil([&] { return !alertMessage().empty(); }));
        EXPECT_EQ(alertMessage(), "网络连接异常,请稍后再试!");
        // The alert is dismissed before the next round; left up, it could satisfy that round's
        // wait at once.
        ASSERT_TRUE(driver().tapAlertButton(0));
        screens.reset();
        lanyu::testing::resetScreens();
    }
}

TEST_F(Feedback, ReturnInTheOpinionPutsTheKeyboardAway) {
    open();
    ASSERT_TRUE(driver().type(screen->textView(), "第一行"));
    ASSERT_TRUE(driver().pressReturn()) << driver().lastError();
    // The text has no line break added: Return ends editing here instead of reaching the opinion.
    EXPECT_EQ(screen->textView()->text(), "第一行");
    EXPECT_FALSE(screen->textView()->isFirstResponder());
}

} // namespace
