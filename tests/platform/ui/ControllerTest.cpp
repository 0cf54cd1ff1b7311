/*
 * Checks which appearance callbacks screens hear, and in what order, as navigation, modal and tab
 * controllers change what is shown. Screens write to a log shared by reference, and the tests
 * clear it before a step to compare just that step's calls. Unanimated changes finish within the
 * call, while animated ones send their closing callbacks only once the manual clock has advanced.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

using Log = std::vector<std::string>;

// Writes each callback to the shared log under the screen's name. It keeps a reference, so the log
// must outlive the screen. Only viewWillAppear notes the animated flag; the other entries read the
// same either way.
class Screen : public ViewController {
public:
    Screen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    std::string className() const override { return "Screen"; }
    void viewDidLoad() override { log_.push_back(name_ + " load"); }
    void viewWillAppear(bool a) override { log_.push_back(name_ + " willAppear" + (a ? " animated" : "")); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

private:
    std::string name_;
    Log& log_;
};

// A navigation controller with root A in a visible window. Member order matters: log comes first
// because A refers to it, and A comes before nav, which is built from it; destruction runs in
// reverse, so the log goes last.
struct Stack {
    Log log;
    std::shared_ptr<Screen> a = std::make_shared<Screen>("A", log);
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(a);
    std::shared_ptr<Window> window = std::make_shared<Window>();
    Stack() {
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
};

TEST(ControllerTest, PushAndPopCallTheLifeCycleInThePlatformsOrder) {
    foundation::ScopedManualClock clock;
    Stack s;
    EXPECT_EQ(s.log, (Log{"A load", "A willAppear", "A didAppear"}));
    s.log.clear();

    auto b = std::make_shared<Screen>("B", s.log);
    ASSERT_TRUE(s.nav->push(b, true));
    // An animated push loads B and sends the two "will" calls at once; the "did" calls wait for
    // the transition's end.
    EXPECT_EQ(s.log, (Log{"B load", "A willDisappear", "B willAppear animated"}));
    EXPECT_EQ(s.nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), s.nav);
    clock.advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(s.log, (Log{"B load", "A willDisappear", "B willAppear animated", "A didDisappear", "B didAppear"}));
    // Once the transition is over, the covered screen's view is out of the view tree, though A
    // stays on the stack.
    EXPECT_FALSE(s.a->view()->superview());

    // A screen already on the stack is refused, the stack unchanged.
    EXPECT_FALSE(s.nav->push(s.a, false));
    EXPECT_EQ(s.nav->viewControllers().size(), 2u);

    s.log.clear();
    EXPECT_EQ(s.nav->pop(false), b);
    // Without animation all four calls have happened when pop() returns.
    EXPECT_EQ(s.log, (Log{"B willDisappear", "A willAppear", "B didDisappear", "A didAppear"}));
    EXPECT_EQ(b->navigationController(), nullptr);
    EXPECT_EQ(s.nav->pop(false), nullptr); // the root stays

    // popTo and popToRoot: only the leaving top and the new top hear anything.
    auto c = std::make_shared<Screen>("C", s.log);
    auto d = std::make_shared<Screen>("D", s.log);
    // B can be pushed again because popping it cleared its navigation controller.
    s.nav->push(b, false);
    s.nav->push(c, false);
    s.nav->push(d, false);
    s.log.clear();
    auto popped = s.nav->popToRoot(false);
    // B, C and D leave, yet B and C were already covered and so log nothing.
    EXPECT_EQ(popped.size(), 3u);
    EXPECT_EQ(s.log, (Log{"D willDisappear", "A willAppear", "D didDisappear", "A didAppear"}));

    // Replacing the stack shows the new top.
    s.log.clear();
    s.nav->setViewControllers({s.a, c}, false);
    // C logs no load here: its view was loaded when it was pushed earlier.
    EXPECT_EQ(s.log, (Log{"A willDisappear", "C willAppear", "A didDisappear", "C didAppear"}));
}

TEST(ControllerTest, ScreensOffTheWindowHearNothing) {
    Log log;
    auto a = std::make_shared<Screen>("A", log);
    auto nav = std::make_shared<NavigationController>(a);
    // B becomes the top before any view is asked for, so A's view is never needed.
    nav->push(std::make_shared<Screen>("B", log), false);
    nav->view();
    // Only the top screen's view loads, and nobody appears outside a window.
    EXPECT_EQ(log, (Log{"B load"}));
}

TEST(ControllerTest, ModalPresentationAndDismissal) {
    foundation::ScopedManualClock clock;
    Stack s;
    s.log.clear();
    auto m = std::make_shared<Screen>("M", s.log);
    bool presented = false, dismissed = false;
    ASSERT_TRUE(s.a->presentViewController(m, true, [&] { presented = true; }));
    EXPECT_EQ(s.log, (Log{"M load", "A willDisappear", "M willAppear animated"}));
    // A asked for the presentation, but its navigation controller, the container, becomes the
    // presenter.
    EXPECT_EQ(s.nav->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), s.nav);
    clock.advance(0.4);
    EXPECT_TRUE(presented);
    // After a presentation the new screen's didAppear comes before the old one's didDisappear, the
    // reverse of a push.
    EXPECT_EQ(s.log, (Log{"M load", "A willDisappear", "M willAppear animated", "M didAppear", "A didDisappear"}));
    EXPECT_EQ(s.window->topPresentedController(), m);
    // One presentation at a time.
    EXPECT_FALSE(s.a->presentViewController(std::make_shared<Screen>("X", s.log), false));

    s.log.clear();
    // M dismisses itself, and without animation the completion has run before the call returns.
    m->dismissViewController(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(s.log, (Log{"M willDisappear", "A willAppear", "M didDisappear", "A didAppear"}));
    EXPECT_EQ(s.nav->presentedViewController(), nullptr);
    EXPECT_TRUE(s.nav->view()->window());
}

TEST(ControllerTest, TabsSwitchWithAppearanceCalls) {
    Log log;
    auto t1 = std::make_shared<Screen>("T1", log);
    auto t2 = std::make_shared<Screen>("T2", log);
    t1->setTitle("航班查询");
    t2->setTitle("航班动态");
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({t1, t2});
    auto w = std::make_shared<Window>();
    w->setRootViewController(tabs);
    w->makeKeyAndVisible();
    // Drops T1's loading and first appearance so that only the switch is compared.
    log.clear();
    tabs->tapTab(1);
    // T2's view is loaded only when its tab is first chosen.
    EXPECT_EQ(log, (Log{"T2 load", "T1 willDisappear", "T2 willAppear", "T1 didDisappear", "T2 didAppear"}));
    EXPECT_EQ(tabs->selectedViewController(), t2);
    EXPECT_EQ(tabs->tabBar()->buttons()[1]->currentTitle(), "航班动态");
}

TEST(ControllerTest, NavigationBarShowsTitleBackButtonAndCustomItems) {
    Stack s;
    s.a->setTitle("首页");
    auto b = std::make_shared<Screen>("B", s.log);
    b->setTitle("详情");
    s.nav->push(b, false);
    auto bar = s.nav->navigationBar();
    EXPECT_EQ(bar->titleText(), "详情");
    ASSERT_TRUE(bar->backButton());
    // The back button takes its title from the screen below the top, here A.
    EXPECT_EQ(bar->backButton()->currentTitle(), "首页");
    // The content sits under an opaque bar, over the whole screen under a translucent one.
    EXPECT_EQ(b->view()->frame().y(), 0);
    bar->setTranslucent(false);
    // Changing translucency lays out the screen already showing: its top moves from 0 to 64 with
    // no new push.
    EXPECT_EQ(b->view()->frame().y(), 64);

    // A custom left item replaces the back button; tapping back runs it.
    int custom = 0;
    auto button = std::make_shared<Button>(Rect(0, 0, 52, 20));
    button->addAction(TouchUpInside, [&] { ++custom; });
    b->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(button));
    EXPECT_FALSE(bar->backButton());
    // tapBack() reports true because the custom action ran, but it pops nothing: B is still on
    // top.
    EXPECT_TRUE(bar->tapBack());
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(s.nav->topViewController(), b);
}

} // namespace
