#include <gtest/gtest.h>

#include "classes/travel/TRAddTaskViewController.h"
#include "classes/travel/TRLocalPushService.h"
#include "classes/travel/TRSQLiteOperate.h"
#include "classes/travel/TRSQLiteService.h"
#include "classes/travel/TRTaskEditViewController.h"
#include "classes/travel/TRTravelTaskViewController.h"
#include "platform/device/AudioPlayer.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/FoldTransition.h"
#include "platform/ui/Toast.h"
#include "tests/classes/travel/TravelApp.h"

namespace {

using traveltest::at;
using traveltest::TravelApp;

using traveltest::openList;

std::shared_ptr<TRThingView> row(TRTravelTaskViewController& list, int task, int thing) {
    return list.arrTaskView()[task]->arrThingView.at(thing);
}

// The first thing of the domestic preset's first task, stored reminded at 2026-12-16 09:00 and
// 15 minutes before; nothing when the store refuses it.
std::shared_ptr<TRThingInfo> remindFirstDomesticThing(TravelApp& t, bool finished) {
    auto inner = t.home->arrPreOrderList()[0];
    auto task = TRSQLiteService::inquireTableTask(inner->inventory_id)[0];
    auto thing = TRSQLiteService::inquireTableThing(task->plan_id)[0];
    thing->finish_status = finished;
    thing->remind_status = true;
    thing->remind_date = "2026-12-16 09:00";
    thing->before_date = "1";
    return TRSQLiteService::uploadTableItem(*thing) ? thing : nullptr;
}

TEST(TravelList, TickingAThingTakesThePresetOver) {
    TravelApp t;
    auto& d = t.app->driver;
    auto list = openList(t, "说走就走(国内游)");
    ASSERT_TRUE(list) << d.lastError();
    ASSERT_EQ(list->arrTask().size(), 4u);
    EXPECT_EQ(list->arrTaskView()[2]->labelProgressTotal->text(), "16");

    // A tap folds the block open to its things; the short clip sounds twice.
    ASSERT_TRUE(d.tap("出发前1天")) << d.lastError();
    EXPECT_EQ(list->currentTaskView(), list->arrTaskView()[2]);
    EXPECT_EQ(ui::FoldTransition::last().folds, 16);
    ASSERT_FALSE(device::AudioPlayer::history().empty());
    EXPECT_EQ(device::AudioPlayer::history().back().clip, "tr_short.mp3");
    EXPECT_EQ(device::AudioPlayer::history().back().loops, 1);

    // A swipe to the right ticks a thing: stored, ring moved, and the list is now the traveller's.
    auto swim = row(*list, 2, 4);
    ASSERT_TRUE(d.swipe(swim, ui::SwipeRight)) << d.lastError();
    d.settle();
    EXPECT_TRUE(swim->bFinish());
    EXPECT_TRUE(swim->viewWithTag(TRThingView::kCheckTag));
    EXPECT_NEAR(list->arrTaskView()[2]->labelProgress->progress(), 1.0 / 16, 1e-9);
    EXPECT_FALSE(list->orderInfo->is_preinstall);
    EXPECT_TRUE(TRSQLiteService::inquireTableThing(list->arrTask()[2]->plan_id)[4]->finish_status);
    // The home took it over: a fresh domestic preset came back.
    EXPECT_EQ(t.home->arrMyOrderList().size(), 1u);
    EXPECT_EQ(t.home->arrPreOrderList().size(), 2u);

    // A left swipe reveals delete; a right swipe then only slides it back.
    auto glasses = row(*list, 2, 5);
    ASSERT_TRUE(d.swipe(glasses, ui::SwipeLeft));
    EXPECT_TRUE(glasses->bDeleteButtonShow());
    ASSERT_TRUE(d.swipe(glasses, ui::SwipeRight));
    EXPECT_FALSE(glasses->bDeleteButtonShow());
    EXPECT_FALSE(glasses->bFinish());

    // Deleting a thing asks first, then the task opens again without it.
    ASSERT_TRUE(d.swipe(glasses, ui::SwipeLeft));
    ASSERT_TRUE(d.tap(glasses->deleteButton)) << d.lastError();
    ASSERT_TRUE(d.tapAlertButton("确定")) << d.lastError();
    d.settle();
    EXPECT_EQ(TRSQLiteService::inquireTableThing(list->arrTask()[2]->plan_id).size(), 15u);
    EXPECT_EQ(list->arrTaskView()[2]->arrThingView.size(), 15u);
}

TEST(TravelList, UntickingKeepsAPresetAndRemindsAgain) {
    TravelApp t;
    auto& d = t.app->driver;
    ASSERT_TRUE(remindFirstDomesticThing(t, true));

    auto list = openList(t, "说走就走(国内游)");
    ASSERT_TRUE(list);
    ASSERT_TRUE(d.tap("出发前30天"));
    auto first = row(*list, 0, 0);
    EXPECT_TRUE(first->viewWithTag(TRThingView::kClockTag)->isHidden()) << "a finished thing hides its clock";
    ASSERT_TRUE(d.tap(first)); // a finished thing does not open
    EXPECT_EQ(t.top(), list);
    ASSERT_TRUE(d.swipe(first, ui::SwipeRight));
    EXPECT_TRUE(list->orderInfo->is_preinstall);
    EXPECT_FALSE(first->viewWithTag(TRThingView::kClockTag)->isHidden());
    auto scheduled = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(traveltest::local(scheduled[0].fireDate), "2026-12-16 08:45");
}

// An edit the store refuses is said; the list shows the stored thing, whose reminder stays as it
// was, and a preset stays a preset.
TEST(TravelList, ARefusedThingEditKeepsTheStoredThingAndItsReminder) {
    TravelApp t;
    auto& d = t.app->driver;
    auto thing = remindFirstDomesticThing(t, false);
    ASSERT_TRUE(thing);
    const std::string name = thing->item_name.value_or("");
    TRLocalPushService::startPushWith(*thing);
    const auto before = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(before.size(), 1u);

    auto list = openList(t, "说走就走(国内游)");
    ASSERT_TRUE(list);
    ASSERT_TRUE(d.tap("出发前30天")) << d.lastError();
    ASSERT_TRUE(d.tap(row(*list, 0, 0))) << d.lastError();
    auto editor = t.topAs<TRTaskEditViewController>();
    ASSERT_TRUE(editor) << d.dump();
    ASSERT_TRUE(TRSQLiteOperate::executeSQL(
        "CREATE TRIGGER refuseThing BEFORE UPDATE ON TableThing BEGIN SELECT RAISE(ABORT,'refused'); END"));
    ASSERT_TRUE(d.clearText(editor->textFieldThing));
    ASSERT_TRUE(d.type(editor->textFieldThing, "带好转换插头"));
    ASSERT_TRUE(d.tap(editor->switchControl)) << d.lastError();
    ASSERT_TRUE(d.tap("完成"));
    EXPECT_EQ(t.dismissAlert(), "未能保存，请检查存储空间后重试") << d.dump();

    ASSERT_EQ(t.top(), list);
    const auto after = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(after.size(), 1u) << "the reminder is neither cancelled nor moved";
    EXPECT_EQ(after[0].fireDate, before[0].fireDate);
    EXPECT_EQ(after[0].userInfo, before[0].userInfo);
    auto stored = TRSQLiteService::inquireTableThing(thing->plan_id)[0];
    EXPECT_EQ(stored->item_name, name);
    EXPECT_TRUE(stored->remind_status);
    EXPECT_EQ(list->arrTaskView()[0]->arrThingInfo[0]->item_name, name) << "the list shows what is stored";
    EXPECT_TRUE(list->orderInfo->is_preinstall);
}

// A task rename the store refuses is said once, even when the store refuses the list too; the
// blocks show the stored name again, and a preset stays a preset.
TEST(TravelList, ARefusedTaskRenameIsSaidOnceAndTakesNothingOver) {
    struct Case {
        std::string what;
        std::vector<std::string> triggers;
    };
    // One store for all cases: the one that could take the preset over comes last.
    const Case cases[] = {
        {"tasks and lists refused",
         {"CREATE TRIGGER refuseTask BEFORE UPDATE ON TableTask BEGIN SELECT RAISE(ABORT,'refused'); END",
          "CREATE TRIGGER refuseList BEFORE UPDATE ON TableOrder BEGIN SELECT RAISE(ABORT,'refused'); END",
          "CREATE TRIGGER refuseNewList BEFORE INSERT ON TableOrder BEGIN SELECT RAISE(ABORT,'refused'); END"}},
        {"tasks refused", {"CREATE TRIGGER refuseTask BEFORE UPDATE ON TableTask BEGIN SELECT RAISE(ABORT,'refused'); END"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TravelApp t;
        auto& d = t.app->driver;
        const auto listsBefore = TRSQLiteService::inquireOrderTable().size();
        auto list = openList(t, "说走就走(国内游)");
        ASSERT_TRUE(list);
        const std::string name = list->arrTask()[2]->plan_name.value_or("");
        ASSERT_TRUE(d.longPress(list->arrTaskView()[2]->shadeView, 1.0)) << d.lastError();
        auto editor = t.topAs<TRTaskEditViewController>();
        ASSERT_TRUE(editor) << d.dump();
        for (const auto& sql : c.triggers) ASSERT_TRUE(TRSQLiteOperate::executeSQL(sql));
        ASSERT_TRUE(d.tap(d.findById("editTask"))) << d.lastError();
        ASSERT_TRUE(d.clearText(editor->textFieldTask));
        ASSERT_TRUE(d.type(editor->textFieldTask, "出发前一晚"));
        ASSERT_TRUE(d.pressReturn()) << d.lastError();
        d.settle();
        EXPECT_EQ(t.dismissAlert(), "未能保存，请检查存储空间后重试");
        d.settle();
        EXPECT_EQ(t.dismissAlert(), "") << "said once";

        EXPECT_EQ(list->arrTask()[2]->plan_name, name);
        EXPECT_EQ(list->arrTaskView()[2]->labelTitle->text(), name) << "the block shows the stored name";
        EXPECT_EQ(TRSQLiteService::inquireTableTask(list->orderInfo->inventory_id)[2]->plan_name, name);
        EXPECT_TRUE(list->orderInfo->is_preinstall) << "nothing was changed, nothing taken over";
        EXPECT_EQ(TRSQLiteService::inquireOrderTable().size(), listsBefore);
        EXPECT_EQ(editor->taskInfo->plan_name, name) << "the editor goes on from the stored name";
        // The store is the device's: the next case starts from a store that writes again.
        for (const char* trigger : {"refuseTask", "refuseList", "refuseNewList"})
            ASSERT_TRUE(TRSQLiteOperate::executeSQL(std::string("DROP TRIGGER IF EXISTS ") + trigger));
    }
}

// A task block and the thing editor: the number of things in the thin face from version 7 on,
// else in the system font; the left shade stretched between its caps.
TEST(TravelList, TaskCountFontAndLeftShadeCaps) {
    struct Case {
        std::string version;
        ui::Font font;
    };
    for (const auto& c : std::vector<Case>{{"6.1", ui::Font::system(50)}, {"7.0", ui::Font::named("HelveticaNeue-Thin", 50)}}) {
        SCOPED_TRACE(c.version);
        TravelApp t;
        ui::Device::setSystemVersion(c.version); // until the app is torn down
        auto& d = t.app->driver;
        auto list = openList(t, "说走就走(出境游)");
        ASSERT_TRUE(list) << d.lastError();
        auto block = list->arrTaskView()[3];
        EXPECT_EQ(block->labelProgressTotal->font(), c.font);
        ASSERT_TRUE(block->leftShade->image());
        EXPECT_EQ(block->leftShade->image()->capInsets(), (ui::CapInsets{150, 1, 150, 15}));

        ASSERT_TRUE(d.longPress(block->shadeView, 1.0)) << d.lastError();
        auto editor = t.topAs<TRTaskEditViewController>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->labelTotalThing->font(), c.font);
        std::shared_ptr<ui::ImageView> shade;
        for (const auto& v : d.findAllByClass("ImageView"))
            if (auto i = std::dynamic_pointer_cast<ui::ImageView>(v); i && i->imageName() == "tr_task_left_bg") shade = i;
        ASSERT_TRUE(shade) << d.dump();
        EXPECT_EQ(shade->image()->capInsets(), (ui::CapInsets{75, 1, 75, 15}));
    }
}

// A long press adds a thing reminded 15 minutes early; deleting its task cancels that reminder.
TEST(TravelList, EditorAddsARemindedThingAndDeletesTheTask) {
    TravelApp t;
    auto& d = t.app->driver;
    auto list = openList(t, "说走就走(出境游)");
    ASSERT_TRUE(list);
    ASSERT_TRUE(d.longPress(list->arrTaskView()[3]->shadeView, 1.0)) << d.lastError();
    auto editor = t.topAs<TRTaskEditViewController>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(device::AudioPlayer::history().back().clip, "tr_long.mp3");
    EXPECT_EQ(editor->title(), "说走就走(出境游)");
    EXPECT_EQ(editor->labelTotalThing->text(), "15");
    ASSERT_TRUE(d.type(editor->textFieldThing, "带好转换插头"));
    ASSERT_TRUE(d.tap(editor->switchControl)) << d.lastError();
    // The picker starts at its minimum, half an hour from when the editor opened; a moment
    // later only the 15-minute reminder still lies ahead.
    EXPECT_EQ(editor->strDateTime(), "2026-12-15 10:30");
    EXPECT_TRUE(editor->buttonPre[0]->isEnabled());
    EXPECT_FALSE(editor->buttonPre[1]->isEnabled());
    ASSERT_TRUE(d.tap(d.findById("pre1"))) << d.lastError();
    ASSERT_TRUE(d.tap("完成"));
    d.settle();
    ASSERT_EQ(t.top(), list);
    EXPECT_FALSE(list->arrTaskView()[3]->bLongPressed) << "re-armed when the editor went";
    auto things = TRSQLiteService::inquireTableThing(list->arrTask()[3]->plan_id);
    ASSERT_EQ(things.size(), 16u);
    EXPECT_EQ(things.back()->before_date, "1");
    EXPECT_EQ(things.back()->remind_date, "2026-12-15 10:30");
    auto scheduled = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_TRUE(scheduled[0].userInfo.contains("TravelLocalPush_" + std::to_string(things.back()->ID) + "_15"));
    EXPECT_FALSE(list->orderInfo->is_preinstall);

    // Deleting the task from the editor asks with the unfinished-items title.
    ASSERT_TRUE(d.longPress(list->arrTaskView()[3]->shadeView, 1.0));
    ASSERT_TRUE(d.tap(d.findById("deleteTask"))) << d.lastError();
    EXPECT_EQ(ui::Application::shared().visibleAlert()->title(), "任务组还有未完成的任务，是否删除任务?");
    ASSERT_TRUE(d.tapAlertButton("确定"));
    d.settle();
    EXPECT_EQ(t.top(), list);
    EXPECT_EQ(list->arrTask().size(), 3u);
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty());
}

// "+" adds a task at the end; an empty name is refused for 1 s at (160, 160) on a 480 screen.
TEST(TravelList, AddingATask) {
    TravelApp t("2026-12-15 10:00", 480);
    auto& d = t.app->driver;
    auto list = openList(t, "说走就走(国内游)");
    ASSERT_TRUE(list);
    ASSERT_TRUE(d.tap("+")) << d.lastError();
    ASSERT_TRUE(t.topAs<TRAddTaskViewController>());
    ASSERT_TRUE(d.tap("完成"));
    auto shown = ui::Toast::visibleToasts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "任务名不能为空!");
    EXPECT_EQ(shown[0].duration, 1.0);
    EXPECT_EQ(shown[0].place, "point");
    EXPECT_EQ(shown[0].point->x, 160);
    EXPECT_EQ(shown[0].point->y, 160);
    d.advance(1.01);
    EXPECT_TRUE(ui::Toast::visibleToasts().empty());
    ASSERT_TRUE(d.type("请输入任务名称", "办理签证"));
    // A tap on the background hides the keyboard; "完成" still saves.
    auto form = t.topAs<TRAddTaskViewController>();
    ASSERT_TRUE(d.tapAt(form->view(), {160, 300})) << d.lastError();
    EXPECT_FALSE(form->textFieldTask->isFirstResponder());
    ASSERT_TRUE(d.tap("完成"));
    d.settle();
    ASSERT_EQ(t.top(), list);
    ASSERT_EQ(list->arrTask().size(), 5u);
    EXPECT_EQ(list->arrTask()[4]->plan_name, "办理签证");
    EXPECT_GT(list->scrollViewTask->contentOffset().y, 0) << "scrolled to the new last block";
}

} // namespace
