/*
 * Checks what screens inherit from MyNavigationViewController: leaving by the back button, the key
 * added to the number pad, moving between inputs, lifting the view over the keyboard, page views
 * and the look of the bar. A test pushes small screens above the root kept in home, acts through
 * host.driver and lets the loop settle before it looks at the stack or the frames. Form tests go
 * through FormScreen, whose declared order of inputs decides where Next leads, and the web tests
 * feed a page model to the screens' web views. The system version and the shared page model are
 * process-wide, so they are put back after use.
 */
#include <gtest/gtest.h>

#include "classes/account/LoginViewController.h"
#include "classes/account/SinaWeiboWebViewController.h"
#include "classes/account/User.h"
#include "classes/services/hotel/HotelWebViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Device.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageModel.h"
#include "tests/support/ScreenHost.h"

namespace {

using Screen = std::shared_ptr<MyNavigationViewController>;

// A plain screen with a class name chosen by the test. The name is what the page views report, and
// it keeps several otherwise equal screens apart.
class Named : public MyNavigationViewController {
public:
    explicit Named(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return name_; }

private:
    std::string name_;
};

// A form: a container at `containerY` holding fields in the order given; the screen is their
// delegate and declares that order for Next.
class FormScreen : public MyNavigationViewController {
public:
    // The tests fill this by position, so the order of the members matters: {"证件号", NumberPad,
    // Next, 10} sets y to 10 and leaves hidden false. y counts from the top of the container, not
    // of the screen.
    struct Spec {
        std::string placeholder;
        ui::KeyboardType keyboard = ui::KeyboardType::Default;
        ui::ReturnKeyType returnKey = ui::ReturnKeyType::Next;
        double y = 0;
        bool hidden = false;
    };
    FormScreen(std::vector<Spec> specs, double containerY = 0) : specs_(std::move(specs)), containerY_(containerY) {}
    std::string className() const override { return "FormScreen"; }

    void viewDidLoad() override {
        MyNavigationViewController::viewDidLoad();
        container = std::make_shared<ui::View>(ui::Rect(0, containerY_, 320, 400));
        view()->addSubview(container);
        // shared_from_this() needs an owner to exist already. The tests create the form with
        // make_shared and its view loads after that, so it is valid here but would not be in the
        // constructor.
        auto self = std::static_pointer_cast<MyNavigationViewController>(shared_from_this());
        for (const auto& s : specs_) {
            auto f = std::make_shared<ui::TextField>(ui::Rect(10, s.y, 300, 40));
            f->setPlaceholder(s.placeholder);
            f->setKeyboardType(s.keyboard);
            f->setReturnKeyType(s.returnKey);
            // A hidden field still goes into fields and so into the declared order; skipping it is
            // left to the base class.
            f->setHidden(s.hidden);
            f->setDelegate(self);
            container->addSubview(f);
            fields.push_back(f);
        }
        // The fields exist only now. Declared before the loop, the order would be an empty list
        // and Next would have nowhere to go.
        refInputUIArray();
    }
    // assign() replaces the old content, so a repeated call does not list the fields twice.
    void refInputUIArray() override {
        inputUIArray().assign(fields.begin(), fields.end());
    }

    std::shared_ptr<ui::View> container;
    // Same order as the specs, so fields[2] is the input made from the third spec, hidden ones
    // counted.
    std::vector<std::shared_ptr<ui::TextField>> fields;

private:
    std::vector<Spec> specs_;
    double containerY_;
};

class BaseScreenTest : public ::testing::Test {
protected:
    // The root screen of the stack. Tests that expect a screen to close compare the new top with
    // it.
    void SetUp() override { home = host.nav->topViewController(); }
    // Runs after a failed assertion too, so a version set by the lifting test does not reach the
    // tests that follow.
    void TearDown() override { ui::Device::setSystemVersion("8.0"); }

    // The push is not animated, but the screen's appearing still needs turns of the loop; settling
    // here lets callers look at views and the stack at once.
    void push(const std::shared_ptr<ui::ViewController>& vc) {
        host.nav->push(vc, false);
        host.driver.settle();
    }
    std::shared_ptr<ui::ViewController> top() { return host.nav->topViewController(); }
    // Called after the pushes, which gives the state under test: a login screen still lies in the
    // stack although the user is signed in by now.
    void signIn() { User::sharedInstance()->setIsLoggedIn(true); }

    // Declared before host, so it is constructed first and destroyed last: the host lives entirely
    // under the manual clock.
    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<ui::ViewController> home;
};

// The stack is home, A, login, B. One step back from B would show the login screen to a user who
// has already signed in, so it goes on to A.
TEST_F(BaseScreenTest, BackSkipsALoginScreenBelowForASignedInUser) {
    auto a = std::make_shared<Named>("A");
    push(a);
    push(std::make_shared<LoginViewController>());
    push(std::make_shared<Named>("B"));
    signIn();
    ASSERT_TRUE(host.driver.back()) << host.driver.lastError();
    EXPECT_EQ(top(), a);
}

// The stack is home, A, login, Weibo, B: two screens in a row have to be passed over, not just the
// one directly below.
TEST_F(BaseScreenTest, BackSkipsTheWeiboPageAndTheLoginScreen) {
    auto a = std::make_shared<Named>("A");
    push(a);
    push(std::make_shared<LoginViewController>());
    push(std::make_shared<SinaWeiboWebViewController>());
    push(std::make_shared<Named>("B"));
    signIn();
    ASSERT_TRUE(host.driver.back());
    EXPECT_EQ(top(), a);
}

// The counterpart to the two tests above: while nobody is signed in the login screen still has a
// purpose, so back stops on it.
TEST_F(BaseScreenTest, BackWithNobodySignedInPopsExactlyOne) {
    push(std::make_shared<Named>("A"));
    auto login = std::make_shared<LoginViewController>();
    push(login);
    push(std::make_shared<Named>("B"));
    ASSERT_TRUE(host.driver.back());
    EXPECT_EQ(top(), login);
}

TEST_F(BaseScreenTest, BackOnAScreenBelowTheTopDoesNothing) {
    auto a = std::make_shared<Named>("A");
    push(a);
    auto b = std::make_shared<Named>("B");
    push(b);
    // Called on A directly, since the driver's back button would belong to B, which covers it.
    // Popping here would close a screen the call was not made on.
    a->backPrePage(nullptr);
    host.driver.settle();
    EXPECT_EQ(top(), b);
    // Home, A and B: nothing was removed further down either.
    EXPECT_EQ(host.nav->viewControllers().size(), 3u);
}

class WebBackTest : public BaseScreenTest {
protected:
    // The base set-up comes first, because it records home before a test pushes anything.
    void SetUp() override {
        BaseScreenTest::SetUp();
        model = std::make_shared<ui::PageModel>();
        ui::WebPage first, second;
        first.title = "活动";
        second.title = "规则";
        model->addPage("http://m.example/a", first);
        model->addPage("http://m.example/b", second);
    }
    // Leaves the web view on page b with page a behind it. Each load settles before the next
    // starts, so that the first page has entered the history by the time the second replaces it.
    void loadTwoPages(const std::shared_ptr<ui::WebView>& web) {
        web->setPageModel(model);
        web->loadRequest(net::URLRequest("http://m.example/a"));
        host.driver.settle();
        web->loadRequest(net::URLRequest("http://m.example/b"));
        host.driver.settle();
        // In a helper this assertion leaves only the helper; the calling test goes on after the
        // failure is recorded.
        ASSERT_TRUE(web->canGoBack());
    }
    std::shared_ptr<ui::PageModel> model;
};

TEST_F(WebBackTest, AWebScreenStepsBackThroughItsPagesFirst) {
    auto web = std::make_shared<CommonWebViewController>();
    push(web);
    loadTwoPages(web->myWebView());
    // The first step uses up the only history entry, b to a, and keeps the screen; the second
    // finds none and pops the screen.
    ASSERT_TRUE(host.driver.back());
    EXPECT_EQ(top(), web);
    EXPECT_EQ(web->myWebView()->currentURL(), "http://m.example/a");
    ASSERT_TRUE(host.driver.back());
    EXPECT_EQ(top(), home) << "no history left: the screen closes";
}

TEST_F(WebBackTest, AfterOpeningTheFlightTabsBackAlsoClosesTheWebScreen) {
    auto web = std::make_shared<CommonWebViewController>();
    push(web);
    loadTwoPages(web->myWebView());
    // With this set, one back does both things: the page steps from b to a, as the address below
    // shows, and the screen closes although it had history to use.
    web->setIsBack(true);
    ASSERT_TRUE(host.driver.back());
    EXPECT_EQ(top(), home);
    EXPECT_EQ(web->myWebView()->currentURL(), "http://m.example/a");
}

TEST_F(WebBackTest, TheHotelScreenStaysWhileItsPagesGoBack) {
    // The hotel screen loads its first page as it opens: it must be one the pages know.
    ui::PageModel::setShared(model);
    auto hotel = std::make_shared<HotelWebViewController>();
    hotel->setUrlString("http://m.example/b");
    push(hotel);
    loadTwoPages(hotel->myWebView());
    // Its own start page, then the two loaded (the first another address, or it would stand in
    // the start page's place): two steps back stay on the screen.
    for (int step = 0; step < 2; ++step) {
        // The history is b, a, b: the first step shows a, the second the start page, and the
        // third, after the loop, finds nothing left and closes the screen.
        ASSERT_TRUE(host.driver.back()) << host.driver.lastError();
        EXPECT_EQ(top(), hotel);
    }
    ASSERT_TRUE(host.driver.back());
    EXPECT_EQ(top(), home);
    ui::PageModel::setShared(nullptr);
}

TEST_F(BaseScreenTest, TheNumberPadKeyIsDoneOnTheLastInputAndNextBeforeAnother) {
    using FS = FormScreen::Spec;
    auto form = std::make_shared<FormScreen>(std::vector<FS>{
        {"证件号", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Next, 10},
        {"隐藏", ui::KeyboardType::Default, ui::ReturnKeyType::Next, 60, true},
        {"手机号", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Done, 110},
    });
    push(form);
    auto& d = host.driver;
    // Typing focuses the field first, which brings up the keyboard and with it the extra key.
    ASSERT_TRUE(d.type("证件号", "1")) << d.lastError();
    auto key = form->keyBoardDownBtn();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->currentTitle(), "下一步");
    // The lower left corner of a 320 by 568 screen: the key is 53 high, so its top edge lies at
    // 568 - 53 = 515.
    EXPECT_EQ(key->frame(), ui::Rect(0, 568 - 53, 106, 53));
    ASSERT_TRUE(key->superview());
    // The key has to sit in the window of the keyboard. Placed in the screen's own view it would
    // be covered by the keyboard and could not be tapped.
    EXPECT_EQ(key->superview()->className(), "UITextEffectsWindow");
    // From index 0 the next input is index 1, which is hidden, so the focus has to land on index
    // 2.
    ASSERT_TRUE(d.tap(key)) << d.lastError();
    EXPECT_TRUE(form->fields[2]->isFirstResponder()) << "the hidden input is skipped";
    EXPECT_EQ(form->activtyTextField(), form->fields[2]);

    ASSERT_TRUE(d.type("手机号", "2"));
    // The pointer taken at the first field is still the key in use: the button is given a new
    // title when the focus moves, not replaced.
    EXPECT_EQ(key->currentTitle(), "完成") << "nothing after the last input";
    ASSERT_TRUE(d.tap(key));
    // The keyboard counts as gone right after the tap, while the key is dropped only once the loop
    // has settled, hence the two separate looks.
    EXPECT_FALSE(ui::Keyboard::isVisible());
    d.settle();
    EXPECT_FALSE(form->keyBoardDownBtn()) << "dropped once the keyboard has gone";
    // The test's own pointer keeps the button alive, so it can still be asked whether it was taken
    // out of the window.
    EXPECT_FALSE(key->superview());
}

TEST_F(BaseScreenTest, ReturnKeysMoveOnOrFinish) {
    using FS = FormScreen::Spec;
    auto form = std::make_shared<FormScreen>(std::vector<FS>{
        {"姓名", ui::KeyboardType::Default, ui::ReturnKeyType::Next, 10},
        {"邮箱", ui::KeyboardType::EmailAddress, ui::ReturnKeyType::Done, 60},
    });
    push(form);
    auto& d = host.driver;
    ASSERT_TRUE(d.type("姓名", "张三"));
    // The extra key exists for a text keyboard as well, but hidden, so the dereference relies on
    // its being there.
    EXPECT_TRUE(form->keyBoardDownBtn()->isHidden()) << "a text keyboard has its own return key";
    // The first field's key is Next and moves on to the second; that one's key is Done and closes
    // the keyboard.
    ASSERT_TRUE(d.pressReturn());
    EXPECT_TRUE(form->fields[1]->isFirstResponder());
    ASSERT_TRUE(d.pressReturn());
    EXPECT_FALSE(ui::Keyboard::isVisible());
}

TEST_F(BaseScreenTest, EmojiTypingChangesNothing) {
    using FS = FormScreen::Spec;
    auto form = std::make_shared<FormScreen>(std::vector<FS>{{"姓名"}});
    push(form);
    ASSERT_TRUE(host.driver.type("姓名", "张"));
    ui::Keyboard::setInputModeLanguage("emoji");
    // The result of type() is not checked for refused input; what counts is that the field's text
    // stays as it was.
    host.driver.type("姓名", "😀");
    EXPECT_EQ(form->fields[0]->text(), "张");
    ui::Keyboard::setInputModeLanguage("");
    host.driver.type("姓名", "三");
    EXPECT_EQ(form->fields[0]->text(), "张") << "an input mode without a language is refused too";
    // A real language lets typing through again, which shows that the two refusals came from the
    // input mode and not from a field that had stopped accepting text.
    ui::Keyboard::setInputModeLanguage("zh-Hans");
    host.driver.type("姓名", "三");
    EXPECT_EQ(form->fields[0]->text(), "张三");
}

// overlap is how far the field's lower edge reaches below the keyboard's top: 20 means 20 points
// covered, -30 means a gap of 30. A small gap can move the view too, and the result depends on the
// system version. In the 8.0 rows, -30 with origin 10 and 20 with origin -40 both add up to -20.
TEST_F(BaseScreenTest, TheViewLiftsSoThatTheFieldStaysAboveTheKeyboard) {
    struct Case {
        std::string version;
        double overlap;
        double containerY;
        std::optional<double> origin; // nullopt: the view stays where it was
    };
    const Case cases[] = {
        {"8.0", -30, 0, 10},   {"6.1", -30, 0, -10}, {"8.0", -50, 0, 50},    {"6.1", -50, 0, 50},
        {"8.0", -100, 0, 64},  {"6.1", -100, 0, 0},  {"8.0", -50, 64, std::nullopt},
        {"8.0", -100, 100, std::nullopt}, {"8.0", 20, 100, -40},
    };
    for (const auto& c : cases) {
        // Set before the form is made, so that its loading, placing and lifting see the same
        // version.
        ui::Device::setSystemVersion(c.version);
        const double keyboardTop = MyNavigationViewController::getScreenHeight() - ui::Keyboard::kHeight;
        // Solved from the lower edge: container + y + 40 must equal the keyboard's top + overlap,
        // 40 being the field's height. For overlap 20 and container 100, y is the keyboard's top -
        // 120, and -120 + 40 + 100 gives 20 again.
        const double fieldY = keyboardTop + c.overlap - 40 - c.containerY;
        auto form = std::make_shared<FormScreen>(std::vector<FormScreen::Spec>{{"字段", ui::KeyboardType::Default,
                                                                                ui::ReturnKeyType::Done, fieldY}},
                                                 c.containerY);
        push(form);
        // Read once the push has settled and before the keyboard opens; the rows without an origin
        // expect exactly this value afterwards.
        const double before = form->view()->frame().y();
        ASSERT_TRUE(host.driver.type("字段", "x")) << host.driver.lastError();
        host.driver.settle();
        EXPECT_EQ(form->view()->frame().y(), c.origin.value_or(before))
            << "version " << c.version << " overlap " << c.overlap << " container " << c.containerY;
        // The field's return key is Done, so this closes the keyboard before the form is popped,
        // and the next row starts from the root with no keyboard up.
        host.driver.pressReturn();
        host.nav->pop(false);
        host.driver.settle();
    }
}

TEST_F(BaseScreenTest, ShowViewPointAddsTheOriginsUpToTheAncestor) {
    ui::View root(ui::Rect(0, 0, 320, 568));
    auto a = std::make_shared<ui::View>(ui::Rect(10, 20, 300, 300));
    auto b = std::make_shared<ui::View>(ui::Rect(5, 7, 100, 100));
    auto field = std::make_shared<ui::View>(ui::Rect(1, 2, 50, 30));
    b->addSubview(field);
    a->addSubview(b);
    // The field's (1, 2) plus b's (5, 7) give (6, 9). The origin of the ancestor itself, (10, 20),
    // is not added, as the result is a point inside it.
    EXPECT_EQ(MyNavigationViewController::getShowViewPoint(*field, a.get()), (ui::Point{6, 9}));
    ui::View stranger;
    // This view is not above the field, and the answer is then the field's own origin rather than
    // a sum up to the root.
    EXPECT_EQ(MyNavigationViewController::getShowViewPoint(*field, &stranger), (ui::Point{1, 2}));
    // Inside a scrolled list the field shows where the scrolling moved it.
    auto list = std::make_shared<ui::ScrollView>(ui::Rect(5, 7, 100, 100));
    list->setContentSize(ui::Size{100, 1000});
    list->setContentOffset(ui::Point{0, 500});
    field->removeFromSuperview();
    list->addSubview(field);
    a->addSubview(list);
    // Across 5 + 1 = 6, down 7 + 2 - 500 = -491: the content offset is subtracted on the way up,
    // so a field scrolled out above the list gets a negative position.
    EXPECT_EQ(MyNavigationViewController::getShowViewPoint(*field, a.get()), (ui::Point{6, -491}));
}

TEST_F(BaseScreenTest, PageViewsAreNamedAfterTheScreenClass) {
    auto a = std::make_shared<Named>("FlightQueryViewController");
    push(a);
    ASSERT_TRUE(host.driver.back());
    using E = sdk::Analytics::Event;
    using K = sdk::Analytics::Kind;
    // The complete list is compared, so a begin or end event from the root screen below would fail
    // the test as well.
    EXPECT_EQ(sdk::Analytics::events(), (std::vector<E>{{K::PageBegin, "FlightQueryViewController"},
                                                        {K::PageEnd, "FlightQueryViewController"}}));
}

TEST_F(BaseScreenTest, TheBarAndBackButtonLook) {
    auto a = std::make_shared<Named>("A");
    push(a);
    auto bar = host.nav->navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->backgroundImage()->name(), "titleBg.png");
    EXPECT_EQ(bar->titleColor(), ui::Color::white());
    // The cast gives null if the bar item holds something other than a button, and the assertion
    // stops the test before it is used.
    auto back = std::dynamic_pointer_cast<ui::Button>(a->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame().size, (ui::Size{52, 20}));
    EXPECT_EQ(back->currentImage()->name(), "navigationBack.png");
    // The inset of 40 on the right leaves 52 - 40 = 12 points for the image at the left edge,
    // while the whole 52 points still take the touch.
    EXPECT_EQ(back->imageEdgeInsets(), (ui::EdgeInsets{0, 0, 0, 40}));
    EXPECT_TRUE(back->isExclusiveTouch());
}

} // namespace
