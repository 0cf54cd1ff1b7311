// The program's answers after each command, on a small screen built here: what changed, the
// state of switches and check buttons, a web page's title and text.
#include <sstream>

#include <gtest/gtest.h>

#include "app/ProgramLoop.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ScreenDiff.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// Builds one screen with a counter, a button that raises it, a switch, a button used as a check
// box and a web view. Each test gets a fresh one, and answerTo runs a script against it; runs
// within a test share the screen, so what one changes the next one sees.
class ProgramLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto screen = std::make_shared<ViewController>();
        auto counter = std::make_shared<Label>(Rect(10, 80, 200, 30));
        counter->setText("0");
        auto add = std::make_shared<Button>(Rect(10, 120, 100, 40));
        add->setTitle("加一");
        add->addAction(TouchUpInside, [counter] { counter->setText(std::to_string(std::stoi(counter->text()) + 1)); });
        auto remember = std::make_shared<Switch>(Rect(10, 170, 60, 30));
        remember->setAccessibilityIdentifier("remember");
        auto check = std::make_shared<Button>(Rect(10, 210, 120, 30));
        check->setTitle("自动登录");
        check->setImage(Image::named("unselected.png"));
        // The button owns this action, so capturing it strongly would make it keep itself alive.
        std::weak_ptr<Button> weakCheck = check;
        check->addAction(TouchUpInside, [weakCheck] {
            auto b = weakCheck.lock();
            // The image name is the only record of on or off, and the answers are expected to show
            // it as [on] or [off].
            const bool on = b->currentImage()->name() == "selected.png";
            b->setImage(Image::named(on ? "unselected.png" : "selected.png"));
        });
        web = std::make_shared<WebView>(Rect(0, 260, 320, 200));
        auto pages = std::make_shared<PageModel>();
        pages->addPage("http://host/spring.html", {"春季特惠", "国内航线低至三折", {}, {}, {}, 200});
        web->setPageModel(pages);
        for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{counter, add, remember, check, web})
            screen->view()->addSubview(v);
        window = std::make_shared<Window>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }

    // What the program printed for the command on the script's last line.
    std::string answerTo(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        EXPECT_EQ(ProgramLoop::run(in, out, ProgramLoop::Input::Script), 0) << out.str();
        // The script has to end in a newline, which the search skips. For tap and then screen,
        // last is the screen line with its newline; for a single line rfind gives npos, adding 1
        // wraps it to 0, and last is the whole script.
        const std::string last = script.substr(script.rfind('\n', script.size() - 2) + 1);
        const auto at = out.str().rfind("> " + last);
        // Cuts off the echo, so a check that a text is absent is not upset by the command that
        // names it. Without an echo the whole output comes back, for the failure message to show.
        return at == std::string::npos ? out.str() : out.str().substr(at + 2 + last.size());
    }

    // Declared first, so the manual clock is in place before the window is built and outlasts the
    // pointers below.
    foundation::ScopedManualClock clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<WebView> web;
};

TEST_F(ProgramLoopTest, ATapThatChangesOneLabelShowsThatLabelOnly) {
    const std::string answer = answerTo("tap 加一\n");
    EXPECT_EQ(answer.rfind("screen: ViewController\n", 0), 0u) << answer;
    EXPECT_NE(answer.find("\n-   Label \"0\"\n+   Label \"1\"\n"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("加一"), std::string::npos) << "unchanged lines are left out\n" << answer;
    // A second run on the same screen takes the counter from 1 to 2. Only the answer to screen is
    // looked at, and it has the button that the tap's answer left out.
    EXPECT_NE(answerTo("tap 加一\nscreen\n").find("  Button \"加一\"\n"), std::string::npos) << "screen prints it whole";
}

TEST_F(ProgramLoopTest, SwitchesCheckButtonsAndWebPagesShowWhatTheyHold) {
    web->loadRequest(net::URLRequest("http://host/spring.html"));
    // The load finishes on a later turn of the main loop, so without this the first cases could
    // run before the web view has its page.
    ui::testing::Driver().settle();
    struct Case {
        const char* script;
        std::string line; // a line of the answer to the script's last command
    };
    // In order, on the same screen.
    const Case cases[] = {
        {"screen\n", "  Switch [off] #remember\n"},
        {"screen\n", "  Button \"自动登录\" [off]\n"},
        {"screen\n", "  WebView \"http://host/spring.html\" title=\"春季特惠\" text=\"国内航线低至三折\"\n"},
        {"tap remember\n", "+   Switch [on] #remember\n"},
        {"tap 自动登录\n", "+   Button \"自动登录\" [on]\n"},
        {"tap 自动登录\n", "+   Button \"自动登录\" [off]\n"},
        {"help\n", "  help                              list the commands\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string answer = answerTo(c.script);
        EXPECT_NE(answer.find(c.line), std::string::npos) << answer;
    }
}

TEST(ProgramLoopOpenTest, OpenPushesANamedScreenAndSaysWhatItOffers) {
    foundation::ScopedManualClock clock;
    auto window = std::make_shared<Window>();
    window->setRootViewController(std::make_shared<NavigationController>(std::make_shared<ViewController>()));
    window->makeKeyAndVisible();
    class Extra : public ViewController {
    public:
        std::string className() const override { return "ExtraScreen"; }
    };
    const ProgramLoop::Openers openers = {
        {"ExtraScreen", [](NavigationController& nav) { nav.push(std::make_shared<Extra>(), true); }}};
    struct Case {
        const char* script;
        int status;
        const char* line; // in the output
    } cases[] = {
        {"open ExtraScreen\n", 0, "screen: ExtraScreen\n"},
        {"open Nothing\n", 1, "error: line 1: no screen to open named Nothing (open offers: ExtraScreen)\n"},
        {"open\n", 1, "usage: open NAME"},
        {"help\n", 0, "  open NAME"},
        {"help\n", 0, "(beyond what a person can do)\n"},
        {"scan\n", 1, "usage: scan TEXT [TEXT ...] | scan --picture FILE"},
        {"scan --picture /no/such.png\n", 1, "error: line 1: /no/such.png is no picture"},
        {"scan BEGIN:VCARD \"N:Doe\" END:VCARD\nquit\n", 0, "> quit"},
        {"help\n", 0, "  scan TEXT... | scan --picture FILE"},
    };
    // Each case is a run of its own on the same window, so the screen opened by the first one
    // stays pushed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::istringstream in(c.script);
        std::ostringstream out;
        EXPECT_EQ(ProgramLoop::run(in, out, ProgramLoop::Input::Script, openers), c.status);
        EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
    }
    EXPECT_NE(ProgramLoop::helpText().find("  swipe left|right|up|down [TEXT]"), std::string::npos);
}

TEST_F(ProgramLoopTest, ARunawayLineIsRefusedAndControlCharactersNeverReachTheTerminal) {
    // A label whose text would clear the terminal and retitle its window.
    auto label = std::make_shared<Label>(Rect(10, 20, 300, 30));
    label->setText("\x1b[2J\x1b]0;x\x07\xC2\x9B");
    window->rootViewController()->view()->addSubview(label);
    {
        // With tap and a space in front, the first line is 4 characters over the limit. The second
        // would work, and would show a change if the run went on.
        std::istringstream in("tap " + std::string(ProgramLoop::kLongestLine, 'x') + "\ntap 加一\n");
        std::ostringstream out;
        EXPECT_EQ(ProgramLoop::run(in, out, ProgramLoop::Input::Script), 1);
        EXPECT_NE(out.str().find("error: line 1: the line is longer than 2 MiB"), std::string::npos) << out.str().substr(0, 2000);
        EXPECT_LT(out.str().size(), 4000u) << "the line is echoed cut short";
        EXPECT_EQ(out.str().find("加一\n+"), std::string::npos) << "the script stops there";
        EXPECT_NE(out.str().find("Label \"\\x1b[2J\\x1b]0;x\\x07\\u009b\""), std::string::npos) << out.str().substr(0, 2000);
    }
    std::istringstream in("tap \x1b[31m\n");
    std::ostringstream out;
    // At a terminal, a tap that finds nothing does not fail the run: the status is 0, where an
    // error in a script gives 1.
    EXPECT_EQ(ProgramLoop::run(in, out, ProgramLoop::Input::Terminal), 0);
    // The cast matters: where char is signed, the bytes of Chinese text are negative and would
    // fail the comparison.
    for (char c : out.str()) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << out.str();
}

TEST(ScreenDiffTest, ANewScreenComesWholeTheSameScreenByItsChanges) {
    struct Case {
        const char* name;
        std::string before, after, expected;
    };
    // Equal first lines give a diff, different ones the new screen whole. The sign and a space go
    // before the line's own indent, so a line indented by 2 shows three spaces after its plus or
    // minus.
    const Case cases[] = {
        {"another screen", "screen: A\n  Label \"x\"\n", "screen: B\n  Label \"x\"\n", "screen: B\n  Label \"x\"\n"},
        {"nothing changed", "screen: A\n  Label \"x\"\n", "screen: A\n  Label \"x\"\n", "screen: A (no change)\n"},
        {"one line changed", "screen: A\n  Label \"x\"\n  Button \"b\"\n", "screen: A\n  Label \"y\"\n  Button \"b\"\n",
         "screen: A\n-   Label \"x\"\n+   Label \"y\"\n"},
        {"an alert came", "screen: A\n  Button \"b\"\n", "screen: A\n  Button \"b\"\nalert \"t\"\n  [0] 确定\n",
         "screen: A\n+ alert \"t\"\n+   [0] 确定\n"},
        {"nothing before", "", "screen: A\n", "screen: A\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::testing::ScreenDiff::compact(c.before, c.after), c.expected);
    }
}

} // namespace
