/*
 * Drives the task and thing editor through its real screen, by taps and typing, and checks what it
 * hands to its delegate. Each case builds an EditorHost, which fills the editor's fields, pushes
 * it on the navigation stack of a fresh TravelApp and attaches an EditorRecord. The test then
 * reads either the widgets or the recorded calls, whose order counts. Since the app runs on a
 * manual clock starting at 2026-12-15 10:00, the reminder times in the cases are chosen against
 * that moment.
 */
#include <gtest/gtest.h>

#include "classes/travel/TRTaskEditViewController.h"
#include "classes/travel/TRTaskInfo.h"
#include "classes/travel/TRThingInfo.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "tests/classes/travel/TravelApp.h"

namespace {

using traveltest::at;
using traveltest::TravelApp;

// What the editor hands back.
struct EditorRecord : TRTaskEditDelegate {
    // One text per delegate call, in order of arrival and with the task index in it, so comparing
    // the whole list also proves that nothing else was sent.
    std::vector<std::string> calls;
    // The thing of the latest add or modify; null until one arrives, so tests assert it before
    // reading its fields.
    std::shared_ptr<TRThingInfo> thing;
    void returnToTaskEditVC(int i) override { calls.push_back("return " + std::to_string(i)); }
    void modifyTaskName(int i, const std::string& n) override { calls.push_back("rename " + std::to_string(i) + " " + n); }
    void deleteTask(int i) override { calls.push_back("delete " + std::to_string(i)); }
    void addThing(int i, const std::shared_ptr<TRThingInfo>& t) override {
        calls.push_back("add " + std::to_string(i));
        thing = t;
    }
    void modifyThing(int i, const std::shared_ptr<TRThingInfo>& t) override {
        calls.push_back("modify " + std::to_string(i));
        thing = t;
    }
};

// Puts one editor on screen for task 2 of a list. With a thing to edit, saving arrives as "modify
// 2"; without one it arrives as "add 2".
struct EditorHost {
    explicit EditorHost(std::shared_ptr<TRThingInfo> editing = nullptr, int things = 3, double progress = 0.5) {
        editor = std::make_shared<TRTaskEditViewController>();
        editor->taskInfo = std::make_shared<TRTaskInfo>();
        editor->taskInfo->plan_id = 42;
        editor->taskInfo->plan_name = "出发前1天";
        editor->index = 2;
        editor->totalThingCount = things;
        editor->progressLevel = progress;
        editor->strTitle = "海岛游";
        editor->delegate = record;
        if (editing) {
            editor->bUpdate = true;
            editor->thingInfo = editing;
        }
        // Half a second past the minute, as a real clock would be.
        t.app->driver.advance(0.5);
        t.app->nav->push(editor, false);
        t.app->driver.settle();
    }
    // Entry 0 belongs to the button "pre1", entry 3 to "pre4".
    std::vector<bool> enabled() const {
        std::vector<bool> out;
        for (const auto& b : editor->buttonPre) out.push_back(b->isEnabled());
        return out;
    }
    // Declared first, so the app and its clock exist before the editor is made and are destroyed
    // after this struct has let go of it.
    TravelApp t;
    std::shared_ptr<EditorRecord> record = std::make_shared<EditorRecord>();
    std::shared_ptr<TRTaskEditViewController> editor;
};

// The codes are the chosen advance reminders joined by "-", or "0" for none.
std::shared_ptr<TRThingInfo> reminded(const std::string& when, const std::string& codes) {
    auto thing = std::make_shared<TRThingInfo>();
    thing->ID = 5;
    thing->item_name = "换外币";
    thing->remind_status = true;
    thing->remind_date = when;
    thing->before_date = codes;
    return thing;
}

// Advance reminders are offered only while their moment lies ahead; a saved time already past
// starts the picker at its minimum.
TEST(TravelEditor, AdvanceRemindersFollowTheReminderTime) {
    struct Case {
        std::string when;
        std::vector<bool> enabled, chosen;
    };
    // All four codes are saved each time, so the chosen column shows which ones the editor drops.
    // At 10:50 two still lie ahead, two days on all four do. In the last row 09:00 is past, yet
    // the first choice holds: the picker stands at 10:30, and 15 minutes before that is 10:15.
    const std::vector<Case> cases = {
        {"2026-12-15 10:20", {true, false, false, false}, {true, false, false, false}},
        {"2026-12-15 10:50", {true, true, false, false}, {true, true, false, false}},
        {"2026-12-15 12:00", {true, true, true, false}, {true, true, true, false}},
        {"2026-12-17 10:00", {true, true, true, true}, {true, true, true, true}},
        {"2026-12-15 09:00", {true, false, false, false}, {true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        EditorHost h(reminded(c.when, "1-2-3-4"));
        if (c.when == "2026-12-15 09:00") {
            EXPECT_EQ(traveltest::local(h.editor->datePicker->date()), "2026-12-15 10:30");
            EXPECT_EQ(h.editor->buttonDateTime->currentTitle(), "2026-12-15 09:00") << "the saved time still shows";
        }
        EXPECT_EQ(h.enabled(), c.enabled);
        // The editor numbers its choices from 1, the vector from 0.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(h.editor->preSelected(k), c.chosen[k - 1]) << k;
    }
}

TEST(TravelEditor, ChoicesMakeTheCodeText) {
    struct Case {
        std::vector<int> presses;
        std::string codes;
    };
    // Codes come out ascending whatever the order of the presses (3 then 1 gives "1-3"), and a
    // second press takes a choice back, so 1 twice gives "0".
    const std::vector<Case> cases = {
        {{}, "0"}, {{1, 2}, "1-2"}, {{3, 1}, "1-3"}, {{4}, "4"}, {{2, 4}, "2-4"}, {{1, 2, 3, 4}, "1-2-3-4"}, {{1, 1}, "0"}};
    for (const auto& c : cases) {
        // Five days ahead, so that all four buttons are enabled and can be tapped.
        EditorHost h(reminded("2026-12-20 10:00", "0"));
        auto& d = h.t.app->driver;
        for (int k : c.presses) ASSERT_TRUE(d.tap(d.findById("pre" + std::to_string(k)))) << d.lastError();
        EXPECT_EQ(h.editor->beforeDateText(), c.codes);
        ASSERT_TRUE(d.tap("完成"));
        d.settle();
        ASSERT_TRUE(h.record->thing);
        EXPECT_EQ(h.record->thing->before_date, c.codes);
        EXPECT_EQ(h.record->calls.front(), "modify 2");
    }
    // Switched off, the reminder fields read "-".
    EditorHost off;
    auto& d = off.t.app->driver;
    ASSERT_TRUE(d.type(off.editor->textFieldThing, "买伞"));
    ASSERT_TRUE(d.tap("完成"));
    d.settle();
    ASSERT_TRUE(off.record->thing);
    EXPECT_EQ(off.record->thing->remind_date, "-");
    EXPECT_EQ(off.record->thing->before_date, "-");
    EXPECT_EQ(off.record->thing->plan_id, 42);
    // The new thing must reach the delegate before the return does.
    EXPECT_EQ(off.record->calls, (std::vector<std::string>{"add 2", "return 2"}));
}

TEST(TravelEditor, RefusalsAndTheTaskName) {
    EditorHost h;
    auto& d = h.t.app->driver;
    // An empty task name is refused and restored.
    ASSERT_TRUE(d.tap(d.findById("editTask")));
    ASSERT_TRUE(d.clearText(h.editor->textFieldTask));
    ASSERT_TRUE(d.tap("完成"));
    EXPECT_EQ(ui::Toast::visible(), std::vector<std::string>{"任务名称不能为空!"});
    EXPECT_EQ(h.editor->textFieldTask->text(), "出发前1天");
    d.advance(3);

    // A reminder time that has come is refused.
    ASSERT_TRUE(d.type(h.editor->textFieldThing, "取登机牌"));
    ASSERT_TRUE(d.tap(h.editor->switchControl));
    // The picker was set to 10:30 when the editor opened at 10:00; 31 minutes later that time has
    // passed.
    d.advance(31 * 60);
    ASSERT_TRUE(d.tap("完成"));
    EXPECT_EQ(ui::Toast::visible(), std::vector<std::string>{"您选择的是当前时候!"});
    // Lets the toast go, as the next check expects its own message alone.
    d.advance(3);

    // A new task name is sent even when the thing is then refused for its empty name.
    ASSERT_TRUE(d.tap(h.editor->switchControl));
    ASSERT_TRUE(d.clearText(h.editor->textFieldThing));
    ASSERT_TRUE(d.tap(d.findById("editTask")));
    // Typed without clearing first, so it is appended: "出发前1天" becomes "出发前1天前一天".
    ASSERT_TRUE(d.type(h.editor->textFieldTask, "前一天"));
    ASSERT_TRUE(d.tap("完成"));
    EXPECT_EQ(ui::Toast::visible(), std::vector<std::string>{"事项名称不能为空!"});
    // The single entry also shows that the two earlier refusals sent nothing, and that a refused
    // thing brings no return.
    EXPECT_EQ(h.record->calls, std::vector<std::string>{"rename 2 出发前1天前一天"});
}

TEST(TravelEditor, DeleteTitlesAndNoReturnAfterDelete) {
    struct Case {
        int things;
        double progress;
        std::string title;
    };
    // The unfinished wording needs both things and a progress below 1; an empty task at progress 0
    // gets the plain question.
    const std::vector<Case> cases = {{3, 0.5, "任务组还有未完成的任务，是否删除任务?"},
                                     {3, 1.0, "是否删除任务?"},
                                     {0, 0, "是否删除任务?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EditorHost h(nullptr, c.things, c.progress);
        auto& d = h.t.app->driver;
        ASSERT_TRUE(d.tap(d.findById("deleteTask")));
        ASSERT_EQ(ui::Application::shared().visibleAlert()->title(), c.title);
        ASSERT_TRUE(d.tapAlertButton("确定"));
        d.settle();
        // A delete stands alone, unlike a save, which is followed by "return 2".
        EXPECT_EQ(h.record->calls, std::vector<std::string>{"delete 2"});
    }
}

} // namespace
