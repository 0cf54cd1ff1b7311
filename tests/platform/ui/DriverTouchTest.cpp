/*
 * Drives a small app screen through simulated touches and checks both what each touch changes and
 * when it is refused. A fixture puts a button, a text field, a table and a picker on a pushed
 * screen, and its data sources record what the widgets report back. Tests call the driver directly
 * or through text commands, then compare its result, its error text, the recorded events and the
 * widget state. The fixture is built afresh for each test, but within one test the state carries
 * over from step to step, so the order of the steps matters. Date tests also fix the device time
 * zone, so that expected instants can be written in UTC.
 */
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LocalTime.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/CommandRunner.h"
#include "platform/testing/Driver.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace ui;
using ui::testing::CommandRunner;
using ui::testing::Driver;

namespace {

// A wall-clock time in the device zone, the zone a picker counts in by default.
foundation::WallTime localTime(int year, int month, int day, int hour = 0, int minute = 0) {
    // The result is dereferenced without a check, so pass only parts that name a real date and
    // time.
    return *foundation::wallTimeIn({year, month, day, hour, minute, 0}, "");
}

// A moment written as UTC parts, free of every zone.
foundation::WallTime utc(int year, unsigned month, unsigned day, int hour, int minute = 0) {
    using namespace std::chrono;
    // The date gives midnight UTC and the hours are added to it, so utc(2026, 2, 28, 12) is noon
    // on 28 February whatever the device zone is.
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} + hours{hour} +
           minutes{minute};
}

// Serves a fixed list of 40 rows and keeps each selection in order, so a test can tell one tap
// from two and notice a row selected by accident.
struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<int> selected;
    int numberOfRows(TableView&, int) override { return 40; }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath ip) override {
        auto cell = std::make_shared<TableViewCell>();
        // The row number is zero-based, so the text with 3 in it belongs to the fourth row; the
        // scroll command below finds the table by that text.
        cell->textLabel()->setText("第" + std::to_string(ip.row) + "行");
        return cell;
    }
    void didSelectRow(TableView&, IndexPath ip) override { selected.push_back(ip.row); }
};

// Feeds two wheels, one of 12 titles and one of 3 numbered seats. It holds no selection itself;
// the picker does, and this records just what the picker announces.
struct Wheel : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::string> titles{"成人", "儿童", "婴儿", "老人", "学生", "军人", "教师", "残疾", "外宾", "港澳", "台胞", "华侨"};
    std::vector<int> heard;
    int numberOfComponents(PickerView&) override { return 2; }
    int numberOfRows(PickerView&, int c) override { return c == 0 ? static_cast<int>(titles.size()) : 3; }
    std::string titleForRow(PickerView&, int row, int c) override {
        return c == 0 ? titles[static_cast<std::size_t>(row)] : "座" + std::to_string(row);
    }
    // Packs both numbers into one: row 2 of component 1 is heard as 102, and row 9 of component 0
    // as 9. This stays unambiguous while a component has fewer than 100 rows.
    void didSelectRow(PickerView&, int row, int c) override { heard.push_back(c * 100 + row); }
};

// A pushed screen with one of each thing a person touches.
class Form : public ::testing::Test {
public:
    void SetUp() override {
        // The window must be showing and the push settled before the widgets go in, so that the
        // driver finds them on a screen that is already in place.
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Pushing on top of the root gives a stack of two, which is what lets the back action be
        // seen as a drop to one.
        nav->push(screen, false);
        d.settle();
        auto v = screen->view();
        button->setTitle("提交");
        button->addAction(TouchUpInside, [this] { ++taps; });
        v->addSubview(button);
        field->setPlaceholder("姓名");
        v->addSubview(field);
        table->setDataSource(rows);
        table->setDelegate(rows);
        v->addSubview(table);
        picker->setDataSource(wheel);
        picker->setDelegate(wheel);
        v->addSubview(picker);
        // Settles again, so that the table and picker have taken up their data before a test
        // touches them.
        d.settle();
    }

    // Declared first so that manual time is in force before the driver and the views are built,
    // and until after they are destroyed.
    foundation::ScopedManualClock clock;
    Driver d;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    // Takes the root in its initialiser, so root has to stay declared above it.
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(root);
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    // The four frames are stacked without overlap: button 70 to 110, field 115 to 145, table 150
    // to 326, picker 330 to 546. Keep them apart, or one widget would cover another and its
    // actions would be refused.
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect{20, 70, 280, 40});
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{20, 115, 280, 30});
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 150, 320, 176});
    std::shared_ptr<PickerView> picker = std::make_shared<PickerView>(Rect{0, 330, 320, 216});
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<Wheel> wheel = std::make_shared<Wheel>();
    int taps = 0;
};

// Every action, by what it would leave behind had it reached its target.
struct Action {
    const char* name;
    // Gives the driver's own verdict, true when the action was carried out.
    std::function<bool(Form&)> run;
    // Looks at the app's state and not at the driver's verdict, so a touch that was reported as
    // refused but still landed is caught.
    std::function<bool(Form&)> tookEffect;
};

// Adds the table of driver actions that the two sweeping tests share, one expecting success and
// the other refusal.
class FormActions : public Form {
protected:
    // Back comes last because it pops the screen that the other actions need. The lambdas take the
    // fixture as an argument and capture nothing, so the list can be rebuilt freely.
    std::vector<Action> actions() {
        return {
            {"tap", [](Form& f) { return f.d.tap(f.button); }, [](Form& f) { return f.taps > 0; }},
            {"tap by text", [](Form& f) { return f.d.tap("提交"); }, [](Form& f) { return f.taps > 0; }},
            {"tap at", [](Form& f) { return f.d.tapAt(f.button, {5, 5}); }, [](Form& f) { return f.taps > 0; }},
            {"type", [](Form& f) { return f.d.type("姓名", "张三"); }, [](Form& f) { return !f.field->text().empty(); }},
            {"select row", [](Form& f) { return f.d.selectRow(f.table, 0, 12); },
             [](Form& f) { return !f.rows->selected.empty(); }},
            {"scroll", [](Form& f) { return f.d.scroll(f.table, 100); },
             [](Form& f) { return f.table->contentOffset().y != 0; }},
            {"pick row", [](Form& f) { return f.d.pickRow(f.picker, 0, 9); }, [](Form& f) { return !f.wheel->heard.empty(); }},
            {"back", [](Form& f) { return f.d.back(); }, [](Form& f) { return f.nav->viewControllers().size() == 1; }},
        };
    }
};

// Runs the list in order on one screen. A refused action ends the test at once, since those after
// it would start from an unexpected state.
TEST_F(FormActions, EveryActionReachesAnUncoveredTarget) {
    for (auto& a : actions()) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(a.run(*this)) << d.lastError();
        EXPECT_TRUE(a.tookEffect(*this));
    }
    // Exactly one entry: the strokes that scroll the table must not count as taps on a row.
    EXPECT_EQ(rows->selected, std::vector<int>{12});
    EXPECT_EQ(picker->selectedRowInComponent(0), 9);
    // Wheels may announce rows they pass on the way, so the last one heard is compared and not the
    // whole list.
    EXPECT_EQ(wheel->heard.back(), 9) << "the delegate hears the row a person turned to";
}

// Tries each cover against each action, 4 times 8 less one skipped pair, so 31 pairs. Nothing is
// reset between pairs, so an effect that leaks through in one pair also fails the later pairs that
// look at the same state.
TEST_F(FormActions, EveryActionRefusesACoveredOrHiddenTarget) {
    struct Cover {
        const char* name;
        // Puts the cover up and hands back the closure that removes it. Covers made here are
        // captured by shared pointer, so they live at least as long as that closure.
        std::function<std::function<void()>(Form&)> put; // returns how to take it away
        const char* says; // part of the refusal
    };
    const Cover covers[] = {
        {"a loading indicator over the window",
         [](Form& f) {
             // Goes into the window and not into the screen's view, so it lies over the navigation
             // controller's views too and back is blocked as well.
             auto hud = std::make_shared<View>(f.window->bounds());
             f.window->addSubview(hud);
             return std::function<void()>([hud] { hud->removeFromSuperview(); });
         },
         "covered by"},
        {"an alert",
         [](Form&) {
             auto a = std::make_shared<AlertView>("提示", "请稍候", std::weak_ptr<AlertViewDelegate>(), "确定");
             a->show();
             return std::function<void()>([a] { a->dismissWithClickedButtonIndex(0, false); });
         },
         "an alert"},
        {"a window above",
         [](Form&) {
             auto above = std::make_shared<Window>();
             above->setWindowLevel(Window::kLevelStatusBar);
             // The window needs a view of its own to block touches; a later test shows that a
             // finger passes through the empty part of a window above.
             above->addSubview(std::make_shared<View>(above->bounds()));
             above->setHidden(false);
             return std::function<void()>([above] { above->setHidden(true); });
         },
         "in a window above"},
        {"the screen hidden",
         [](Form& f) {
             f.screen->view()->setHidden(true);
             // Capturing the fixture by reference is enough here, because the closure is called
             // and dropped within the test body.
             return std::function<void()>([&f] { f.screen->view()->setHidden(false); });
         },
         ""}, // found by nothing, or named hidden
    };
    for (auto& c : covers) {
        for (auto& a : actions()) {
            // Back is aimed at the navigation controller and not at anything inside the hidden
            // view, so a refusal is not expected for this pair.
            if (std::string(c.name) == "the screen hidden" && std::string(a.name) == "back") continue;
            SCOPED_TRACE(std::string(c.name) + " / " + a.name);
            auto takeAway = c.put(*this);
            EXPECT_FALSE(a.run(*this));
            EXPECT_NE(d.lastError().find(c.says), std::string::npos) << d.lastError();
            // The cover goes and the app settles before the state is checked, so a touch that was
            // merely held back under the cover would show up too.
            takeAway();
            d.settle();
            EXPECT_FALSE(a.tookEffect(*this));
        }
    }
}

// Moves the target, the point or the cover in turn and checks the reason given. The closing part
// shows that a target partly covered can still be used.
TEST_F(FormActions, TargetsOffScreenOrUnderAnotherViewAreRefused) {
    button->setFrame({20, 700, 280, 40});
    EXPECT_FALSE(d.tap(button));
    EXPECT_NE(d.lastError().find("off screen"), std::string::npos) << d.lastError();
    button->setFrame({20, 70, 280, 40});
    // The point is relative to the button, which is 280 wide, so x = 300 lies 20 points past its
    // right edge.
    EXPECT_FALSE(d.tapAt(button, {300, 5})) << "a point beside the button";
    // Spans y 60 to 160 across the full width, which hides the field (115 to 145) completely.
    auto cover = std::make_shared<View>(Rect{0, 60, 320, 100});
    screen->view()->addSubview(cover);
    EXPECT_FALSE(d.type(field, "张三"));
    EXPECT_NE(d.lastError().find("covered by View"), std::string::npos) << d.lastError();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(taps, 0);
    // Half shown beside the cover: the finger goes to the half that shows.
    cover->setFrame(field->frame().offsetBy(field->frame().width() / 2, 0));
    EXPECT_TRUE(d.type(field, "张三")) << d.lastError();
    EXPECT_EQ(field->text(), "张三");
}

// The cases run on from one another: the first wheel goes 0, 2, 1, 11, 0, mixing short turns with
// turns of 10 and 11 rows, before the second wheel moves.
TEST_F(Form, PickerWheelsTurnByTapsNearAndStrokesFar) {
    const struct {
        int component, row;
    } cases[] = {{0, 2}, {0, 1}, {0, 11}, {0, 0}, {1, 2}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.component) + "/" + std::to_string(c.row));
        // Cleared for each case, so the last row heard can only come from this pick.
        wheel->heard.clear();
        ASSERT_TRUE(d.pickRow(picker, c.component, c.row)) << d.lastError();
        EXPECT_EQ(picker->selectedRowInComponent(c.component), c.row);
        ASSERT_FALSE(wheel->heard.empty());
        EXPECT_EQ(wheel->heard.back(), c.component * 100 + c.row);
    }
    // With just a title the driver has to find the wheel and row itself; this title has index 8 in
    // the first wheel.
    ASSERT_TRUE(d.pickRow("外宾")) << d.lastError();
    EXPECT_EQ(picker->selectedRowInComponent(0), 8);
    EXPECT_FALSE(d.pickRow("不存在"));
    // The second wheel has rows 0 to 2, so 3 is one past its end.
    EXPECT_FALSE(d.pickRow(picker, 1, 3));
    // Both refused picks must leave the wheels alone: the title at row 8 and seat 2 from the last
    // case still show.
    EXPECT_NE(d.dump().find("外宾 | 座2"), std::string::npos) << d.dump();
}

// Sets one picker to a series of dates in three modes. Each case starts from the date the case
// before it left, so the order of the table is part of the test.
TEST_F(Form, DatePickerTurnsEachWheelAndSendsValueChanged) {
    // The date picker takes over the same frame, so the plain picker is removed first.
    picker->removeFromSuperview();
    auto dates = std::make_shared<DatePicker>(Rect{0, 330, 320, 216});
    int changes = 0;
    dates->addAction(ValueChanged, [&changes] { ++changes; });
    screen->view()->addSubview(dates);
    dates->setDate(localTime(2026, 12, 14, 9, 30));
    // The step from 29 February 2024 to 31 March 2023 is the awkward one: turn the year first and
    // February 2023 has no 29th, turn the day first and February has no 31st.
    const struct {
        DatePickerMode mode;
        foundation::WallTime to;
        const char* reads;
    } cases[] = {
        {DatePickerMode::Date, localTime(1990, 5, 17), "1990-05-17"},
        {DatePickerMode::Date, localTime(2024, 2, 29), "2024-02-29"},
        {DatePickerMode::Date, localTime(2023, 3, 31), "2023-03-31"},
        {DatePickerMode::DateAndTime, localTime(2023, 4, 2, 18, 5), "2023-04-02 18:05"},
        {DatePickerMode::Time, localTime(2023, 4, 2, 7, 45), "07:45"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.reads);
        dates->setMode(c.mode);
        // Zeroed after the mode change, so that just the changes made by turning the wheels are
        // counted.
        changes = 0;
        ASSERT_TRUE(d.pickDate(dates, c.to)) << d.lastError();
        EXPECT_EQ(dates->visibleText(), c.reads);
        // A date can take several wheels and several turns, so the exact number of events is left
        // open.
        EXPECT_GT(changes, 0);
    }
    dates->setMode(DatePickerMode::Date);
    dates->setMinimumDate(localTime(2000, 1, 1));
    // The year wheel cannot go below 2000, and the refusal quotes where it stopped.
    EXPECT_FALSE(d.pickDate(dates, localTime(1999, 6, 1)));
    EXPECT_NE(d.lastError().find("stops at 2000-"), std::string::npos) << d.lastError();
}

// The wheels show and turn in the device zone (or the picker's own), whatever zone the process
// runs in: the two device zones here are a day apart, so at most one can match the process.
TEST_F(Form, DatePickerCountsInTheDeviceZoneOrItsOwn) {
    // The first part turns wheels on pickers that are in no window, so it tests the picker's own
    // calendar arithmetic. The second part goes through the driver and the command language on a
    // visible picker.
    picker->removeFromSuperview();
    const char* kEast = "Pacific/Kiritimati"; // UTC+14
    const char* kWest = "America/Los_Angeles"; // UTC-8, UTC-7 from 8 March 2026
    // Noon UTC on 28 February is 02:00 on 1 March in the east and 04:00 on 28 February in the
    // west. One instant therefore shows two dates, and a turn by one day wraps to the 1st in the
    // west alone.
    const struct {
        const char* device;
        const char* own;
        DatePickerMode mode;
        foundation::WallTime at;
        // Arguments for turnWheel. In Date mode wheel 2 is the day; in DateAndTime mode wheel 0 is
        // the day and wheel 1 the hour.
        int wheel, rows;
        const char* shows;
        const char* turnedShows;
        // The instant after the turn, in UTC. For the spring change, 09:00 on 7 March is 17:00 UTC
        // and 09:00 on 8 March is 16:00 UTC, so one day on is just 23 hours.
        foundation::WallTime turned;
    } cases[] = {
        // The day wheel wraps within the month the zone shows: 1 March on the east, 28 February on the west.
        {kEast, "", DatePickerMode::Date, utc(2026, 2, 28, 12), 2, 1, "2026-03-01", "2026-03-02", utc(2026, 3, 1, 12)},
        {kWest, "", DatePickerMode::Date, utc(2026, 2, 28, 12), 2, 1, "2026-02-28", "2026-02-01", utc(2026, 2, 1, 12)},
        {kWest, kEast, DatePickerMode::Date, utc(2026, 2, 28, 12), 2, 1, "2026-03-01", "2026-03-02", utc(2026, 3, 1, 12)},
        {kEast, kWest, DatePickerMode::Date, utc(2026, 2, 28, 12), 2, 1, "2026-02-28", "2026-02-01", utc(2026, 2, 1, 12)},
        // A day on keeps the wall-clock time across the west's spring change.
        {kWest, "", DatePickerMode::DateAndTime, utc(2026, 3, 7, 17), 0, 1, "2026-03-07 09:00", "2026-03-08 09:00",
         utc(2026, 3, 8, 16)},
        // 02:30 is skipped that night: it lands an hour on, as the device's calendar counts it.
        {kWest, "", DatePickerMode::DateAndTime, utc(2026, 3, 8, 9, 30), 1, 1, "2026-03-08 01:30", "2026-03-08 03:30",
         utc(2026, 3, 8, 10, 30)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + c.own + " / " + c.shows);
        // Set before the picker is built, so the picker meets the device zone of its case from the
        // start.
        foundation::Locale::setTimeZoneId(c.device);
        auto dates = std::make_shared<DatePicker>(Rect{0, 330, 320, 216});
        dates->setTimeZone(c.own);
        dates->setMode(c.mode);
        // The extra 250 milliseconds are finer than any wheel. The final comparison expects them
        // back, so a turn must not round the time.
        dates->setDate(c.at + std::chrono::milliseconds(250));
        EXPECT_EQ(dates->visibleText(), c.shows);
        dates->turnWheel(c.wheel, c.rows);
        EXPECT_EQ(dates->visibleText(), c.turnedShows);
        EXPECT_EQ(dates->date(), c.turned + std::chrono::milliseconds(250));
    }

    // The driver and the command language set the day and time the device zone shows.
    foundation::Locale::setTimeZoneId(kEast);
    auto dates = std::make_shared<DatePicker>(Rect{0, 330, 320, 216});
    screen->view()->addSubview(dates);
    dates->setMode(DatePickerMode::Date);
    // This is already 1 March in the device zone, so the driver has to work from the date shown
    // and not from the UTC date.
    dates->setDate(utc(2026, 2, 28, 12));
    ASSERT_TRUE(d.pickDate(dates, utc(2010, 5, 16, 12))) << d.lastError(); // 17 May 02:00 on the east
    EXPECT_EQ(dates->visibleText(), "2010-05-17");
    dates->setMode(DatePickerMode::DateAndTime);
    dates->setDate(utc(2026, 3, 1, 0));
    auto r = CommandRunner(d).run("date 2026-03-02 08:15");
    ASSERT_TRUE(r.ok) << r.message;
    // 08:15 on 2 March at UTC+14 is 18:15 UTC on the day before.
    EXPECT_EQ(dates->date(), utc(2026, 3, 1, 18, 15));
    dates->setTimeZone(kWest);
    r = CommandRunner(d).run("date 2026-03-02 08:15");
    ASSERT_TRUE(r.ok) << r.message;
    // The same command now counts in the picker's own zone: 08:15 at UTC-8 is 16:15 UTC, as
    // daylight time there starts on 8 March.
    EXPECT_EQ(dates->date(), utc(2026, 3, 2, 16, 15));
}

// A sheet carrying a panel of its own, the way the forms' pickers come up.
class PanelSheet : public ActionSheet {
public:
    PanelSheet() {
        // Gives the sheet a button with index 0, the index the confirm handler passes when it
        // dismisses the sheet.
        addButton(" ");
        auto bar = std::make_shared<View>(Rect{0, 0, 320, 44});
        confirm->setTitle("确定");
        // Members are initialised before the constructor body runs, so confirm and panelPicker can
        // be used here though they are declared further down.
        confirm->addAction(TouchUpInside, [this] {
            ++confirmed;
            dismissWithClickedButtonIndex(0, true);
        });
        panelPicker->setFrame({0, 44, 320, 216});
        // Holds the bar by value, which keeps it alive until the sheet is presented and the bar
        // gets a parent view.
        attach = [this, bar] {
            addSubview(bar);
            bar->addSubview(confirm);
            addSubview(panelPicker);
        };
    }
    // The panel is added as the sheet comes up and not at construction, so its views join the
    // sheet at presentation.
    void notifyWillPresent() override { attach(); }
    std::shared_ptr<Button> confirm = std::make_shared<Button>(Rect{230, 2, 80, 40});
    std::shared_ptr<PickerView> panelPicker = std::make_shared<PickerView>();
    std::function<void()> attach;
    int confirmed = 0;
};

// Follows a sheet from presentation to dismissal: what lies under it is refused, its own panel
// works, and the screen can be reached again afterwards.
TEST_F(Form, PanelsInsideASheetTakeTouchesAndWhatLiesUnderItDoesNot) {
    auto sheet = std::make_shared<PanelSheet>();
    // Both pickers report to the same recorder, so the single entry expected below also proves
    // that the refused pick on the screen's picker sent nothing.
    sheet->panelPicker->setDataSource(wheel);
    sheet->panelPicker->setDelegate(wheel);
    sheet->showInView(screen->view());
    d.settle();
    EXPECT_FALSE(d.tap(button)) << "the screen is under the sheet";
    EXPECT_FALSE(d.pickRow(picker, 0, 1)) << "so is its own picker";
    ASSERT_TRUE(d.pickRow(sheet->panelPicker, 0, 2)) << d.lastError();
    EXPECT_EQ(wheel->heard, std::vector<int>{2});
    // The handler counts first and then dismisses with animation; the sheet must be gone by the
    // time the tap returns.
    ASSERT_TRUE(d.tap("确定")) << d.lastError();
    EXPECT_EQ(sheet->confirmed, 1);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(d.find("确定")) << "the panel left with the sheet";
    EXPECT_TRUE(d.tap(button)) << d.lastError();
}

// Uses one plain view over the picker's place and gives it a different recogniser for each kind of
// gesture.
TEST_F(Form, GesturesByTheClockAndAlongAPath) {
    auto pad = std::make_shared<View>(Rect{0, 330, 320, 216});
    pad->setAccessibilityIdentifier("pad");
    screen->view()->addSubview(pad);
    int pressed = 0;
    auto press = std::make_shared<LongPressGestureRecognizer>([&pressed](GestureRecognizer& g) {
        if (g.state() == GestureState::Began) ++pressed;
    });
    pad->addGestureRecognizer(press);
    // The two holds lie on either side of the recogniser's threshold. The counter is not reset
    // between them, so the second value also shows that the short hold added nothing.
    for (auto [seconds, count] : {std::pair{0.3, 0}, std::pair{0.6, 1}}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(d.longPress(pad, seconds)) << d.lastError();
        EXPECT_EQ(pressed, count);
    }
    // Removed so that a long press cannot compete with the pan for the next touches.
    pad->removeGestureRecognizer(press);

    std::vector<Point> seen;
    pad->addGestureRecognizer(std::make_shared<PanGestureRecognizer>([&seen](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) seen.push_back(static_cast<PanGestureRecognizer&>(g).translationInView(nullptr));
    }));
    ASSERT_TRUE(d.drag(pad, {{10, 10}, {100, 10}, {100, 120}})) << d.lastError();
    // The translation is the straight difference from (10, 10) to (100, 120), not the length of
    // the path round the corner. A single entry means the whole path was one gesture.
    EXPECT_EQ(seen, std::vector<Point>{Point(90, 110)});
    EXPECT_FALSE(d.drag(pad, {{10, 10}})) << "a path has two points at least";
    // The pad is 216 high, so a start at y = 300 falls below it.
    EXPECT_FALSE(d.drag(pad, {{10, 300}, {10, 10}})) << "it starts off the view";

    Point at;
    // Captures a raw pointer because the pad owns the recogniser; a shared pointer here would form
    // a cycle and keep both alive.
    pad->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&at, on = pad.get()](GestureRecognizer& g) {
        at = g.locationInView(on);
    }));
    ASSERT_TRUE(d.tapAt(pad, {40, 200})) << d.lastError();
    EXPECT_EQ(at, Point(40, 200));
}

// Notes the offset at the moment the finger lifts, before the content springs back, which the
// final offset can no longer show.
struct Edges : ScrollViewDelegate {
    std::vector<Point> released;
    void didEndDragging(ScrollView& s, bool) override { released.push_back(s.contentOffset()); }
};

TEST_F(Form, ScrollsBothWaysAndPullsPastAnEdge) {
    auto strip = std::make_shared<ScrollView>(Rect{0, 330, 320, 216});
    // In a 320 by 216 view this leaves offsets up to 960 across and 384 down, so the scrolls below
    // stay inside the range.
    strip->setContentSize({1280, 600});
    auto edges = std::make_shared<Edges>();
    strip->setDelegate(edges);
    screen->view()->addSubview(strip);
    d.settle();
    // 700 points is more than twice the strip's width, so it cannot be done in a single stroke
    // inside the strip.
    ASSERT_TRUE(d.scroll(strip, 700, 0)) << d.lastError();
    EXPECT_EQ(strip->contentOffset(), Point(700, 0)) << "strokes that rest before lifting do not fling";
    ASSERT_TRUE(d.scroll(strip, -200, 300)) << d.lastError();
    EXPECT_EQ(strip->contentOffset(), Point(500, 300));

    // The scrolls above ended in lifts as well, so their entries are dropped before the pulls are
    // judged.
    edges->released.clear();
    ASSERT_TRUE(d.pull(strip, Driver::Edge::Top, 60)) << d.lastError();
    ASSERT_FALSE(edges->released.empty());
    EXPECT_EQ(edges->released.back(), Point(500, -60)) << "the finger lifts 60 points past the top";
    EXPECT_EQ(strip->contentOffset(), Point(500, 0)) << "and the content settles back";
    ASSERT_TRUE(d.pull(strip, Driver::Edge::Right, 40)) << d.lastError();
    // The furthest offset is 1280 - 320 = 960, and the pull goes 40 beyond it. The tolerance
    // allows for rounding in the sum of the finger's steps.
    EXPECT_NEAR(edges->released.back().x, 960 + 40, 1e-9);
    EXPECT_NEAR(edges->released.back().y, 0, 1e-9);
    // The strip is 216 high, so a stroke of 400 does not fit.
    EXPECT_FALSE(d.pull(strip, Driver::Edge::Bottom, 400)) << "longer than the view";

    strip->setScrollEnabled(false);
    EXPECT_FALSE(d.scroll(strip, 0, 50));
}

// A picture named by nothing: the screen print gives its place, and a finger put on that point
// of the screen reaches it through what a touch passes (a hidden button, a clear view, a label),
// unless a window above shows something there or an alert is up.
TEST_F(Form, ATapOnAPointOfTheScreenGoesWhereAFingerWould) {
    auto picture = std::make_shared<ImageView>(Rect{240, 160, 60, 60});
    // Two by two pixels at four bytes each make the 16 bytes.
    picture->setImage(foundation::Image(2, 2, std::vector<std::uint8_t>(16, 255)));
    picture->setUserInteractionEnabled(true);
    int pictureTaps = 0;
    picture->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&pictureTaps](GestureRecognizer&) { ++pictureTaps; }));
    screen->view()->addSubview(picture);
    auto hidden = std::make_shared<Button>(Rect{230, 150, 80, 80});
    hidden->setTitle("藏");
    hidden->setHidden(true);
    auto clear = std::make_shared<View>(Rect{230, 150, 80, 80});
    clear->setAlpha(0);
    auto caption = std::make_shared<Label>(Rect{230, 150, 80, 80});
    caption->setText("说明");
    // The casts give the list a single element type. All three views go in after the picture and
    // enclose it, so each one lies over the point to be tapped.
    for (const auto& over : {std::static_pointer_cast<View>(hidden), clear, std::static_pointer_cast<View>(caption)})
        screen->view()->addSubview(over);
    d.settle();
    CommandRunner run(d);

    const auto screenText = run.run("screen").message;
    const auto line = screenText.find("ImageView frame=(");
    ASSERT_NE(line, std::string::npos) << screenText;
    double x = 0, y = 0, w = 0, h = 0;
    // Reads the frame back out of the printed text, so the test relies on the same numbers a
    // person would copy from the print.
    ASSERT_EQ(std::sscanf(screenText.c_str() + line, "ImageView frame=(%lf,%lf,%lf,%lf)", &x, &y, &w, &h), 4) << screenText;
    EXPECT_EQ(Rect(x, y, w, h), picture->frameInWindow());
    // The command takes window coordinates, which the comparison above has just confirmed for the
    // printed frame.
    const std::string middle = "tapat " + std::to_string(x + w / 2) + "," + std::to_string(y + h / 2);

    auto r = run.run(middle);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(pictureTaps, 1);
    const Rect submit = button->frameInWindow();
    ASSERT_TRUE(run.run("tapat " + std::to_string(submit.minX() + 5) + "," + std::to_string(submit.minY() + 5)).ok);
    EXPECT_EQ(taps, 1) << "the button under that point";

    // A window above takes the touch only where it shows something.
    auto above = std::make_shared<Window>(Rect{0, 0, 320, 480});
    above->setWindowLevel(Window::kLevelStatusBar);
    // Covers the top 100 points alone, which leaves the picture's centre under the empty part of
    // the window.
    auto cover = std::make_shared<View>(Rect{0, 0, 320, 100});
    above->addSubview(cover);
    above->setHidden(false);
    ASSERT_TRUE(run.run(middle).ok);
    EXPECT_EQ(pictureTaps, 2) << "through the window's empty part";
    cover->setFrame({0, 0, 320, 480});
    // The command still succeeds, because it promises a touch at a point and not a hit on a given
    // view; the unchanged count shows who received it.
    ASSERT_TRUE(run.run(middle).ok);
    EXPECT_EQ(pictureTaps, 2) << "on the window's view above";
    above->setHidden(true);

    // Points on a 320 wide screen run from 0 up to but not including 320, so 320 is the first x
    // refused.
    const struct {
        const char* line;
        const char* says;
    } refused[] = {
        {"tapat 320,10", "the point (320, 10) is off screen"},
        {"tapat -1,10", "off screen"},
        {"tapat", "usage: tapat X,Y [TEXT]"},
        {"tapat here", "usage: tapat X,Y [TEXT]"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        r = run.run(c.line);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    }
    auto alert = std::make_shared<AlertView>("提示", "稍候", std::weak_ptr<AlertViewDelegate>(), "确定");
    alert->show();
    // An alert makes the command fail outright, unlike the window above, where the touch was sent
    // and simply went elsewhere.
    r = run.run(middle);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("an alert \"提示\" is over the screen"), std::string::npos) << r.message;
    EXPECT_EQ(pictureTaps, 2);
    alert->dismissWithClickedButtonIndex(0, false);
}

// Runs command lines in sequence on one screen, good ones mixed with malformed ones. The totals at
// the end show that the failing lines changed nothing.
TEST_F(Form, TouchCommandsOfTheCommandLanguage) {
    auto pad = std::make_shared<Button>(Rect{0, 330, 100, 40});
    pad->setTitle("按住");
    int pressed = 0;
    pad->addGestureRecognizer(std::make_shared<LongPressGestureRecognizer>([&pressed](GestureRecognizer& g) {
        if (g.state() == GestureState::Began) ++pressed;
    }));
    // Moved down and shortened so that the pad (330 to 370) lies clear of the picker, which now
    // starts at 372.
    picker->setFrame({0, 372, 320, 180});
    screen->view()->addSubview(pad);
    d.settle();
    CommandRunner run(d);
    // Usage errors and missing targets are told apart: 1990-05-17 is a valid date with no picker
    // to set, while month 13 is rejected as a badly formed command.
    const struct {
        const char* line;
        bool ok;
        const char* says; // part of the message when it fails
    } cases[] = {
        {"pick 婴儿", true, ""},
        {"pick 1 2", true, ""},
        {"pick 不存在", false, "no visible picker"},
        {"pick", false, "usage: pick"},
        {"hold 0.6 按住", true, ""},
        {"hold 按住", false, "usage: hold"},
        {"tapat 5,5 提交", true, ""},
        {"tapat 5 提交", false, "usage: tapat"},
        {"drag 按住 5,5 90,5", true, ""},
        {"drag 没有 5,5 90,5", false, "nothing visible reads"},
        {"scroll 0 88", true, ""},
        {"scroll 0 -88 第3行", true, ""},
        {"scroll down", false, "usage: scroll"},
        {"pull top 50", true, ""},
        {"pull up 50", false, "usage: pull"},
        {"date 1990-05-17", false, "no date picker"},
        {"date 1990-13-01", false, "usage: date"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = run.run(c.line);
        EXPECT_EQ(r.ok, c.ok) << r.message;
        if (!c.ok) {
            EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        }
    }
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    // The 0.6 second hold counts once, and the drag over the same pad must not count as a press.
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(taps, 1);
    // The scrolls by 88 and -88 cancel out, and the pull past the top springs back, so the table
    // ends where it began.
    EXPECT_EQ(table->contentOffset().y, 0);
}

} // namespace
