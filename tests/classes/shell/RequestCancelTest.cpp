// Requests a screen started are cancelled when it is closed by its back button, and the flight
// tab bar's requests when the user comes back from the tab bar: their handlers never run. An
// answer that is not cancelled acts only while its screen is still on top.
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "classes/common/BaseEngine.h"
#include "classes/common/Url.h"
#include "classes/screens/MyNavigationViewController.h"
#include "hostsim/FakeHost.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/kit/OperationQueue.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/TestDeployment.h"
#include "tests/support/ScreenHost.h"

namespace {

// The requests go over a real local port to the fake host, whose handlers wait on their own
// threads while the test drives the main loop. arrived and release are shared between those
// threads, so they are touched only under mutex.
class RequestCancelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdeploy::install();
        fakeHost.start();
        // The host has to run first: its port is read here to build the address.
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(fakeHost.port()));
    }
    void TearDown() override {
        {
            // Held handlers must be released before the host is stopped, since they wait until
            // release is true. The inner scope gives the lock back before the notification, so a
            // woken handler can take it at once.
            std::lock_guard lock(mutex);
            release = true;
        }
        cv.notify_all();
        // The queue is process-wide; without this, operations a test left behind would live on
        // into the next one.
        net::kit::OperationQueue::resetShared();
        fakeHost.stop();
        Url::setAllRootsHost("");
    }
    // Every request to the path is held by the host until the test ends.
    void hold(const std::string& key) {
        fakeHost.route(key, [this](const hostsim::Request&) {
            std::unique_lock lock(mutex);
            ++arrived;
            // The count changes on a host thread. Waking the main loop makes waitForArrivals()
            // look at it again instead of sleeping on.
            foundation::RunLoop::main().wakeUp();
            // The predicate guards against spurious wake-ups, and it lets a request that arrives
            // after letGo() through without waiting.
            cv.wait(lock, [this] { return release; });
            return hostsim::Reply::text(200, "{}");
        });
    }
    // Lets the held requests answer; the next ones are held again.
    void letGo() {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        cv.notify_all();
    }
    // letGo() leaves release true, so new requests are answered at once until this is called. Call
    // it when the earlier answers are in: a handler that has not woken yet would find release
    // false and go on waiting. arrived starts again at 0, or waitForArrivals(1) would be satisfied
    // by the previous round.
    void holdAgain() {
        std::lock_guard lock(mutex);
        release = false;
        arrived = 0;
    }
    // Starts a request and counts what its handlers hear.
    void start(const std::string& path, std::optional<std::map<std::string, std::string>> params, bool eBusiness,
               int& heard) {
        BaseEngine::RequestDict d;
        d.URL = path;
        d.Params = std::move(params);
        // Both handlers count into the same variable, so 0 means that neither success nor failure
        // was reported. The variable is captured by reference and must outlive the request.
        d.ResponeseBlock = [&heard](const BaseEngine::OperationPtr&) { ++heard; };
        d.ErrorBlock = [&heard](const std::string&) { ++heard; };
        if (eBusiness)
            engine->requestWithParamsForeEBusiness(d);
        else
            engine->requestWithParams(d);
    }
    // Waits until at least n requests have reached the host, so that what follows meets requests
    // in flight and not ones still queued.
    void waitForArrivals(int n) {
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] {
            std::lock_guard lock(mutex);
            return arrived >= n;
        }));
    }
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    hostsim::FakeHost fakeHost;
    std::shared_ptr<BaseEngine> engine = BaseEngine::initWithDefaultSetting();
    // Members are destroyed in reverse order, so mutex and cv go before fakeHost. The host
    // therefore has to be stopped in TearDown(), while its handlers can still use them.
    std::mutex mutex;
    std::condition_variable cv;
    int arrived = 0;
    bool release = false;
};

TEST_F(RequestCancelTest, BackCancelsTheScreensRegisteredRequestsOnly) {
    hold("tovane3g/held");
    hold("tovane3g/kept");
    auto screen = std::make_shared<MyNavigationViewController>();
    host.nav->push(screen, false);
    host.driver.settle();

    // Three requests that differ in one respect each: the registered one, one to the same path
    // with another orderNo, and one to a path that is not registered.
    int registered = 0, otherFields = 0, unregistered = 0;
    start("tovane3g/held", std::map<std::string, std::string>{{"orderNo", "A1"}}, false, registered);
    start("tovane3g/held", std::map<std::string, std::string>{{"orderNo", "B2"}}, false, otherFields);
    start("tovane3g/kept", std::nullopt, false, unregistered);
    // Registering takes the fields along with the path; the path alone would also catch the
    // request for B2.
    screen->addCancalHttpArrWithURLString("tovane3g/held", std::map<std::string, std::string>{{"orderNo", "A1"}});
    ASSERT_EQ(screen->cancalHttpArr().size(), 1u);
    EXPECT_EQ(screen->cancalHttpArr()[0]["URLString"], "tovane3g/held");
    waitForArrivals(3);

    ASSERT_TRUE(host.driver.back());
    // The call returns how many operations it cancelled, which makes it a probe: 0 says the back
    // button had already cancelled the request, 1 says it was still running until now.
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/held", {{"orderNo", "A1"}}), 0u)
        << "already cancelled by the back button";
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/held", {{"orderNo", "B2"}}), 1u);
    // Empty fields put no condition on the parameters, so the path alone selects the request.
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/kept", {}), 1u);
    // A cancelled request could still have a handler queued on the loop, so the count is read only
    // after the loop has run dry.
    host.driver.runUntilIdle();
    EXPECT_EQ(registered, 0);
}

TEST_F(RequestCancelTest, ComingBackFromTheFlightTabsCancelsTheirRequests) {
    const std::string query = "tovane3g/remote/wr/flightQueryService.wr?action=queryFlights";
    const std::string special = "ZOzedevidIruvurir/m/searchFlightsSPRemote/searchFlightsSP";
    hold(query);
    hold(special);
    hold("tovane3g/kept");
    auto screen = std::make_shared<MyNavigationViewController>();
    host.nav->push(screen, false);
    // One counter serves the three requests, because none of their handlers may run: two are
    // cancelled by the screen, the third by the probe below.
    int heard = 0;
    start(query, std::nullopt, false, heard);
    // The special fares go out through the other request call of the engine, and cancelling has to
    // reach those too.
    start(special, std::nullopt, true, heard);
    start("tovane3g/kept", std::nullopt, false, heard);
    waitForArrivals(3);

    screen->cancelHttpForTabBarView(); // the top screen is no tab bar: nothing
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("no/such/path", {}), 0u);

    // What counts is the screen on top of the stack at the time of the call, so the same call that
    // did nothing above works once a tab bar controller is there.
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({std::make_shared<ui::ViewController>()});
    host.nav->push(tabs, false);
    host.driver.settle();
    screen->cancelHttpForTabBarView();
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString(query, {}), 0u);
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString(special, {}), 0u) << "special fares included";
    // Still running until this call, so coming back cancels the flight queries and leaves other
    // requests alone.
    EXPECT_EQ(BaseEngine::cancelOperationsContainingURLString("tovane3g/kept", {}), 1u);
    host.driver.runUntilIdle();
    EXPECT_EQ(heard, 0);
}

} // namespace

namespace {

enum class LateAct { Push, Present, Alert };

// "查询" asks the host and acts on the answer through the base's on-top forms; "别处" opens
// another screen, as any button leading on would.
class AskingScreen : public MyNavigationViewController {
public:
    AskingScreen(std::shared_ptr<BaseEngine> engine, LateAct act) : engine_(std::move(engine)), act_(act) {}
    std::string className() const override { return "AskingScreen"; }

    void viewDidLoad() override {
        MyNavigationViewController::viewDidLoad();
        // The view owns the button and the button owns its action; a strong pointer to the screen
        // in there would form a cycle and keep the screen alive for good.
        std::weak_ptr<AskingScreen> weak = selfAs<AskingScreen>();
        addButton("查询", 100, [weak] {
            if (auto self = weak.lock()) self->ask();
        });
        addButton("别处", 160, [weak] {
            auto self = weak.lock();
            // The pointer is null when the screen has gone or is in no navigation stack, and the
            // tap then does nothing.
            if (auto nav = self ? self->navigationController() : nullptr)
                nav->push(std::make_shared<MyNavigationViewController>(), true);
        });
    }

    // Set before the screen tries to act, so a test can tell a reply that was refused from one
    // that has not come yet.
    bool answered = false;
    // Made in advance, so that the test can compare the top screen with exactly this object.
    std::shared_ptr<ui::ViewController> result = std::make_shared<MyNavigationViewController>();

private:
    void addButton(const std::string& title, double y, std::function<void()> action) {
        auto b = std::make_shared<ui::Button>(ui::Rect(20, y, 200, 40));
        b->setTitle(title);
        b->addAction(ui::TouchUpInside, [action = std::move(action)](ui::Control&) { action(); });
        view()->addSubview(b);
    }
    // The request is not registered for cancelling, so the back button leaves it running and its
    // answer does reach a screen that was left.
    void ask() {
        BaseEngine::RequestDict d;
        d.URL = "tovane3g/held";
        std::weak_ptr<AskingScreen> weak = selfAs<AskingScreen>();
        d.ResponeseBlock = [weak](const BaseEngine::OperationPtr&) {
            auto self = weak.lock();
            if (!self) return;
            self->answered = true;
            switch (self->act_) {
            case LateAct::Push: self->pushIfOnTop(self->result, false); break;
            case LateAct::Present: self->presentIfOnTop(self->result, false); break;
            case LateAct::Alert: self->alertIfOnTop({}, "已查到"); break;
            }
        };
        engine_->requestWithParams(d);
    }

    std::shared_ptr<BaseEngine> engine_;
    LateAct act_;
};

// A held reply released after the traveller moved on (another screen over this one, or back
// out of it) pushes, presents and alerts nothing; on top, or as a tab whose tab bar is on top,
// it does.
TEST_F(RequestCancelTest, ALateAnswerActsOnlyWhileItsScreenIsOnTop) {
    // What the traveller does between the request and its answer: nothing, open another screen
    // over this one, or go back.
    enum class Move { Stay, Cover, Leave };
    struct Case {
        const char* what;
        LateAct act;
        bool inTabs;
        Move move;
    };
    // One route serves the whole table; holdAgain() arms it anew for each row.
    hold("tovane3g/held");
    for (const auto& c : {Case{"push, on top", LateAct::Push, false, Move::Stay},
                          Case{"push, covered", LateAct::Push, false, Move::Cover},
                          Case{"push, left", LateAct::Push, false, Move::Leave},
                          Case{"present, on top", LateAct::Present, false, Move::Stay},
                          Case{"present, covered", LateAct::Present, false, Move::Cover},
                          Case{"alert, on top", LateAct::Alert, false, Move::Stay},
                          Case{"alert, left", LateAct::Alert, false, Move::Leave},
                          Case{"tab, its tab bar on top", LateAct::Push, true, Move::Stay},
                          Case{"tab, its tab bar covered", LateAct::Push, true, Move::Cover},
                          Case{"tab, its tab bar left", LateAct::Alert, true, Move::Leave}}) {
        SCOPED_TRACE(c.what);
        holdAgain();
        // The test's own pointer keeps the screen alive after Leave. The answer then finds its
        // screen, and it is the on-top check that has to stop it, not an expired weak pointer.
        auto screen = std::make_shared<AskingScreen>(engine, c.act);
        std::shared_ptr<ui::ViewController> shown = screen;
        if (c.inTabs) {
            auto tabs = std::make_shared<ui::TabBarController>();
            tabs->setViewControllers({screen});
            // In these rows the tab bar controller is what lies in the stack. The asking screen is
            // never the top itself, so it has to count as on top through its tab bar.
            shown = tabs;
        }
        host.nav->push(shown, false);
        host.driver.settle();

        ASSERT_TRUE(host.driver.tap("查询")) << host.driver.lastError();
        // The request must be held at the host before the traveller moves; an answer that came
        // earlier would meet the screen still on top.
        waitForArrivals(1);
        if (c.move == Move::Cover) {
            ASSERT_TRUE(host.driver.tap("别处")) << host.driver.lastError();
        } else if (c.move == Move::Leave) {
            ASSERT_TRUE(host.driver.back()) << host.driver.lastError();
        }
        // Taken after the move and before the reply, so that a difference later can only come from
        // the answer.
        const auto before = host.driver.topViewController();
        letGo();
        // First the reply has to be handled, then the loop runs dry, so that a push or alert
        // started by it is complete before the checks.
        ASSERT_TRUE(host.driver.waitUntil([&] { return screen->answered; }));
        host.driver.runUntilIdle();

        const bool acts = c.move == Move::Stay;
        const auto alert = ui::Application::shared().visibleAlert();
        EXPECT_EQ(alert != nullptr, acts && c.act == LateAct::Alert);
        // An alert leaves the stack as it is whether or not it appears. For push and present the
        // top must be the prepared screen exactly when the traveller stayed.
        if (c.act == LateAct::Alert)
            EXPECT_EQ(host.driver.topViewController(), before);
        else
            EXPECT_EQ(host.driver.topViewController() == screen->result, acts);

        // An alert left open would lie over the next row's screen and be found by its check, so it
        // is closed by its own button.
        if (alert) {
            EXPECT_EQ(alert->message(), "已查到");
            ASSERT_TRUE(host.driver.tapAlertButton(0));
        }
        // A presented screen is not part of the stack and popToRoot() would not remove it, so it
        // is dismissed first; the next row then starts from the root.
        if (host.nav->presentedViewController()) host.nav->dismissViewController(false);
        host.nav->popToRoot(false);
        host.driver.settle();
    }
}

} // namespace
