#include <chrono>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "hostsim/FakeHost.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLConnection.h"
#include "platform/testing/CommandRunner.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ScreenDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/Growth.h"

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

namespace {

// A day of a strip: a plain view that shows itself chosen.
class StripDay : public View {
public:
    using View::View;
    std::string className() const override { return "StripDay"; }
    bool accessibilitySelected() const override { return chosen; }
    bool chosen = false;
};

// A screen with texts that read alike: two passengers' rows drawn as buttons with labels inside,
// a sort button whose title is padded and a calendar button that contains it, a spaced title,
// a closed drawer off the screen's left edge, a list under a bar, a chosen day.
struct AlikeTexts {
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ViewController> vc = std::make_shared<ViewController>();
    std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(Rect{0, 300, 320, 200});
    std::shared_ptr<TableView> drawerTable = std::make_shared<TableView>(Rect{0, 100, 240, 300});
    std::map<std::string, int> taps;

    std::shared_ptr<Button> button(Rect frame, const std::string& title, const std::string& name,
                                   const std::shared_ptr<View>& in) {
        auto b = std::make_shared<Button>(frame);
        if (!title.empty()) b->setTitle(title);
        b->addAction(TouchUpInside, [this, name] { ++taps[name]; });
        in->addSubview(b);
        return b;
    }

    AlikeTexts() {
        window->setRootViewController(vc);
        window->makeKeyAndVisible();
        auto root = vc->view();
        button({170, 60, 150, 30}, "  价格", "sort", root);
        button({0, 60, 150, 30}, "价格日历", "calendar", root);
        for (int i = 0; i < 2; ++i) {
            auto row = button({0, 100.0 + i * 44, 320, 44}, "", i == 0 ? "outbound" : "return", root);
            auto name = std::make_shared<Label>(Rect{15, 11, 100, 21});
            name->setText("张晓岚");
            row->addSubview(name);
            auto leg = std::make_shared<Label>(Rect{120, 11, 100, 21});
            leg->setText(i == 0 ? "去程" : "回程");
            row->addSubview(leg);
        }
        button({20, 190, 280, 40}, "预  订", "book", root)->setSelected(true);
        auto drawer = std::make_shared<View>(Rect{-240, 0, 240, 568});
        button({20, 40, 200, 40}, "登录", "login", drawer);
        drawer->addSubview(drawerTable);
        root->addSubview(drawer);
        auto day = std::make_shared<StripDay>(Rect{0, 240, 60, 50});
        day->chosen = true;
        auto date = std::make_shared<Label>(Rect{5, 5, 50, 20});
        date->setText("05-17\x1b[2J");
        day->addSubview(date);
        root->addSubview(day);
        button({250, 240, 60, 40}, "", "banner", root)->setBackgroundImage(Image::named("banner1"));
        list->setContentSize({320, 2000});
        root->addSubview(list);
        // A pay bar over the list's lower part and its middle strip.
        button({0, 430, 320, 70}, "去支付", "pay", root);
    }
};

TEST(DriverMatching, ExactTextFirstSpacesFoldedReadingOrderAndOnlyTheScreen) {
    foundation::ScopedManualClock clock;
    AlikeTexts screen;
    ui::testing::Driver d;
    const struct {
        const char* text;
        const char* taps; // "" when refused
    } cases[] = {
        {"价格", "sort"},          // exact (padding folded) before the text that contains it
        {"价格日历", "calendar"},
        {"张晓岚", "outbound"},    // the first of two rows in reading order
        {"回程", "return"},
        {"预 订", "book"},         // the title's inner run of spaces is one
        {"预  订", "book"},
        {"登录", ""},              // only in the closed drawer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        screen.taps.clear();
        bool tapped = d.tap(c.text);
        EXPECT_EQ(tapped, *c.taps != '\0') << d.lastError();
        if (*c.taps) EXPECT_EQ(screen.taps, (std::map<std::string, int>{{c.taps, 1}}));
        else EXPECT_NE(d.lastError().find("nothing visible reads"), std::string::npos) << d.lastError();
    }
    EXPECT_NE(d.first<ScrollView>(), screen.drawerTable) << "a list in the closed drawer is no target";
    EXPECT_EQ(d.findAll("张晓岚").size(), 2u);
}

TEST(DriverMatching, TheDumpShowsButtonsInnerTextsChosenViewsAndEscapesControls) {
    foundation::ScopedManualClock clock;
    AlikeTexts screen;
    ui::testing::Driver d;
    const std::string dump = d.dump();
    for (const char* line : {"  Button \"张晓岚\" \"去程\"\n", "  Button \"预  订\" [selected]\n", "  StripDay [selected]\n",
                             "    Label \"05-17\\x1b[2J\"\n", "  Button background=banner1\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    EXPECT_EQ(dump.find('\x1b'), std::string::npos) << dump;
    EXPECT_EQ(dump.find("登录"), std::string::npos) << "the closed drawer is not on the screen\n" << dump;
    EXPECT_EQ(ui::testing::ScreenDump::quoted("a\"b\n\t\xC2\x85"), "\"a\\\"b\\n\\t\\u0085\"");
}

TEST(DriverMatching, ScrollsStartWhereTheListShowsAndStopAtItsEdge) {
    foundation::ScopedManualClock clock;
    AlikeTexts screen;
    ui::testing::Driver d;
    ASSERT_TRUE(d.scroll(screen.list, 300)) << d.lastError();
    EXPECT_EQ(screen.list->contentOffset().y, 300) << "the pay bar over the list's foot is not touched";
    EXPECT_TRUE(screen.taps.empty());
    ASSERT_TRUE(d.scroll(screen.list, 1e300)) << d.lastError();
    EXPECT_EQ(screen.list->contentOffset(), screen.list->maxContentOffset());
    EXPECT_FALSE(d.scroll(screen.list, -std::numeric_limits<double>::infinity()));
    ui::testing::CommandRunner run(d);
    for (const char* line : {"scroll 0 inf", "scroll nan 0", "hold inf 预 订", "hold 1e9 预 订"}) {
        auto r = run.run(line);
        EXPECT_FALSE(r.ok) << line;
        EXPECT_NE(r.message.find("usage:"), std::string::npos) << line << ": " << r.message;
    }
}

TEST(DriverMatching, AFieldScrolledAwaySaysItIsOffScreenAndTheScrollThatBringsItBack) {
    foundation::ScopedManualClock clock;
    auto window = std::make_shared<Window>();
    auto vc = std::make_shared<ViewController>();
    window->setRootViewController(vc);
    window->makeKeyAndVisible();
    auto form = std::make_shared<ScrollView>(Rect{0, 64, 320, 400});
    form->setClipsToBounds(true);
    form->setContentSize({320, 1200});
    auto field = std::make_shared<TextField>(Rect{20, 700, 280, 40});
    field->setPlaceholder("联系电话");
    form->addSubview(field);
    vc->view()->addSubview(form);
    ui::testing::Driver d;
    ui::testing::CommandRunner run(d);

    EXPECT_FALSE(d.type("联系电话", "1"));
    EXPECT_EQ(d.lastError(), "the text input \"联系电话\" is off screen (scrolled below what its ScrollView shows): "
                             "\"scroll 0 350\" on that view brings it back");
    ASSERT_TRUE(run.run("scroll 0 350").ok);
    ASSERT_TRUE(d.type("联系电话", "138")) << d.lastError();
    EXPECT_EQ(field->text(), "138");
    field->resignFirstResponder(); // the keyboard down, as after its Done key

    ASSERT_TRUE(run.run("scroll 0 500").ok);
    EXPECT_FALSE(d.clearText("联系电话"));
    EXPECT_NE(d.lastError().find("scrolled above"), std::string::npos) << d.lastError();
    EXPECT_FALSE(d.type("住址", "1"));
    EXPECT_EQ(d.lastError(), "no text input named \"住址\"");
}

// A wait on the real clock lasts at least what was asked and turns the main loop meanwhile: a
// timer due within it fires. It ends on its own time, not at the next timer's (a minute on).
TEST(DriverMatching, WaitingOnTheRealClockTakesWhatWasAsked) {
    ui::testing::Driver d;
    bool within = false, later = false;
    const auto soon = foundation::Timer::scheduled(0.01, false, [&] { within = true; });
    const auto minuteOn = foundation::Timer::scheduled(60, false, [&] { later = true; });
    const auto start = std::chrono::steady_clock::now();
    d.advance(0.05);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_TRUE(within);
    EXPECT_FALSE(later);
    minuteOn->invalidate();
}

// Ranges the field's delegate hears.
struct Heard : TextFieldDelegate {
    std::vector<TextRange> ranges;
    bool shouldChangeCharacters(TextField&, TextRange range, const std::string&) override {
        ranges.push_back(range);
        return true;
    }
};

TEST(DriverMatching, TypingAndDeletingAtTheEndKeepTheirRangesAndStayLinear) {
    foundation::ScopedManualClock clock;
    auto window = std::make_shared<Window>();
    auto vc = std::make_shared<ViewController>();
    window->setRootViewController(vc);
    window->makeKeyAndVisible();
    auto field = std::make_shared<TextField>(Rect{20, 100, 280, 30});
    field->setPlaceholder("姓名");
    auto heard = std::make_shared<Heard>();
    field->setDelegate(heard);
    vc->view()->addSubview(field);
    ui::testing::Driver d;
    ASSERT_TRUE(d.type("姓名", "a岚😀")) << d.lastError();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "a岚");
    field->deleteBackward();
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(heard->ranges, (std::vector<TextRange>{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}}));
    // Each character typed or deleted at the end costs the same however long the text (its
    // range included): the work grows about fourfold from n characters to 4n, in a plain field
    // and in a secure one.
    double top = 140; // each field below the one before, so that none covers another
    for (bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "secure" : "plain");
        const double growth = lanyu::testing::growthFromNTo4N(1000, [&](std::size_t size) {
            auto f = std::make_shared<TextField>(Rect{20, top, 280, 30});
            top += 40;
            f->setSecureTextEntry(secure);
            auto ranges = std::make_shared<Heard>();
            f->setDelegate(ranges);
            vc->view()->addSubview(f);
            return std::function<void()>([&d, f, ranges, text = std::string(size, 'x')] {
                ranges->ranges.clear();
                EXPECT_TRUE(d.type(f, text)) << d.lastError();
                EXPECT_EQ(f->text().size(), text.size());
                EXPECT_EQ(ranges->ranges.size(), text.size());
                EXPECT_TRUE(d.clearText(f)) << d.lastError();
                EXPECT_EQ(f->text(), "");
            });
        });
        EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
    }
    const std::string text(300, 'x');
    ASSERT_TRUE(d.type(field, text)) << d.lastError();
    EXPECT_EQ(field->text(), "a" + text);
    ASSERT_TRUE(d.clearText(field)) << d.lastError();
    EXPECT_EQ(field->text(), "");
    // The same in a secure field, whose dots stand for the characters.
    auto secret = std::make_shared<TextField>(Rect{20, top, 280, 30});
    secret->setPlaceholder("密码");
    secret->setSecureTextEntry(true);
    vc->view()->addSubview(secret);
    ASSERT_TRUE(d.type(secret, text)) << d.lastError();
    EXPECT_EQ(secret->text(), text);
    // What a person sees (and what every lookup reads) is a dot a character.
    std::string dots;
    for (std::size_t i = 0; i < text.size(); ++i) dots += "\u2022";
    EXPECT_EQ(secret->visibleText(), dots);
    // Found again by its placeholder, every field's label read on the way.
    ASSERT_TRUE(d.type("密码", "y")) << d.lastError();
    EXPECT_EQ(secret->text(), text + "y");
    ASSERT_TRUE(d.clearText(secret)) << d.lastError();
    EXPECT_EQ(secret->text(), "");
}

} // namespace

// On a script's own clock a wait ends with the reply in, however long past the wait's length
// the host takes; a request's own time limit still ends a reply that comes later, as on the wall.
TEST(DriverWait, AWaitEndsWithTheReplyInWhileARequestsLimitStillHolds) {
    foundation::ScopedManualClock clock;
    clock.setAwaitsOutsideWork(true);
    hostsim::FakeHost host;
    host.start();
    struct Heard : net::URLConnectionDelegate {
        std::string what = "nothing";
        void didFinishLoading(net::URLConnection&) override { what = "the reply"; }
        void didFailWithError(net::URLConnection&, const net::NetError& e) override {
            what = e.code == net::kURLErrorTimedOut ? "the time-out" : e.description();
        }
    };
    struct Case {
        double held, limit;
        const char* heard;
    };
    // The reply held ten times the wait and more; the short limit a tenth of the hold.
    for (Case tc : {Case{1.0, 30, "the reply"}, Case{2.0, 0.2, "the time-out"}}) {
        SCOPED_TRACE(tc.limit);
        host.route("/held", [tc](const hostsim::Request&) {
            auto r = hostsim::Reply::text(200, "late");
            r.delaySeconds = tc.held;
            return r;
        });
        auto heard = std::make_shared<Heard>();
        net::URLRequest req(host.baseUrl() + "held");
        req.setTimeout(tc.limit);
        auto connection = net::URLConnection::create(req, heard);
        ui::testing::Driver d;
        ui::testing::CommandRunner run(d);
        ASSERT_TRUE(run.run("wait 0.1").ok);
        EXPECT_EQ(heard->what, tc.heard);
    }
}
