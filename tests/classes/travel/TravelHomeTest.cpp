#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "classes/common/CacheUtil.h"
#include "classes/travel/TRAddOrderListViewController.h"
#include "classes/travel/TRLocalPushService.h"
#include "classes/travel/TRPreOrderAddViewController.h"
#include "classes/travel/TRSQLiteOperate.h"
#include "classes/travel/TRSQLiteService.h"
#include "classes/travel/TRTravelTaskViewController.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TableView.h"
#include "tests/classes/travel/TravelApp.h"

namespace {

using traveltest::at;
using traveltest::TravelApp;

std::vector<std::string> names(const std::vector<std::shared_ptr<TROrderInfo>>& lists) {
    std::vector<std::string> out;
    for (const auto& l : lists) out.push_back(l->inventory_name.value_or("<absent>"));
    return out;
}

// The sleeps SQLite asks of the file system layer on the main thread while it waits for another
// writer's lock: what the main loop is held for, whatever else the machine is doing. The layer
// forwards everything to the default one, and becomes the default for every connection opened
// after its first use.
class MainThreadSleeps {
public:
    static MainThreadSleeps& installed() {
        static MainThreadSleeps* sleeps = new MainThreadSleeps(); // connections may outlive a test
        return *sleeps;
    }
    void reset() { asked_ = 0; }
    std::chrono::microseconds asked() const { return std::chrono::microseconds(asked_.load()); }

private:
    MainThreadSleeps() : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_) {
        vfs_.zName = "lanyu-test-sleeps";
        vfs_.xSleep = [](sqlite3_vfs*, int micros) {
            MainThreadSleeps& self = installed();
            if (foundation::RunLoop::isMainThread()) self.asked_ += micros;
            return self.base_->xSleep(self.base_, micros);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
    std::atomic<long long> asked_{0};
};

int seconds(const std::string& localMinute) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(at(localMinute).time_since_epoch()).count());
}

TEST(TravelHome, FirstVisitSeedsBothPresetsOnce) {
    TravelApp t;
    const int now = seconds("2026-12-15 10:00");
    ASSERT_EQ(names(t.home->arrPreOrderList()),
              (std::vector<std::string>{"说走就走(国内游)", "说走就走(出境游)"}));
    EXPECT_TRUE(t.home->arrMyOrderList().empty());
    EXPECT_EQ(TravelApp::storedTasks(), 8);
    EXPECT_EQ(TravelApp::storedThings(), 91);
    const auto& inner = t.home->arrPreOrderList()[0];
    const auto& outter = t.home->arrPreOrderList()[1];
    EXPECT_EQ(inner->inventory_id, now + 7);
    EXPECT_EQ(outter->inventory_id, now + 133);
    EXPECT_EQ(inner->go_date, "2026-12-15 10:00");
    std::vector<int> innerPlans, outterPlans;
    for (const auto& task : TRSQLiteService::inquireTableTask(inner->inventory_id)) innerPlans.push_back(task->plan_id - now);
    for (const auto& task : TRSQLiteService::inquireTableTask(outter->inventory_id)) outterPlans.push_back(task->plan_id - now);
    EXPECT_EQ(innerPlans, (std::vector<int>{17, 34, 51, 68}));
    EXPECT_EQ(outterPlans, (std::vector<int>{133, 266, 399, 532}));
    auto day = TRSQLiteService::inquireTableThing(now + 68);
    ASSERT_EQ(day.size(), 14u);
    EXPECT_EQ(day[12]->item_name, "平板电脑也带上吧");
    EXPECT_EQ(day[0]->before_date, "0");

    // The settings file cleared by the cache clearing: written again, nothing seeded while
    // presets are stored.
    std::filesystem::remove(foundation::Sandbox::documents() / "TravelList.plist");
    t.open();
    EXPECT_EQ(t.home->arrPreOrderList().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(foundation::Sandbox::documents() / "TravelList.plist"));
}

// A store that cannot be read, or is locked by another writer, is said once instead of an empty
// screen, and the lock holds the main loop only briefly.
TEST(TravelHome, AnUnreadableOrLockedStoreIsSaidOnce) {
    MainThreadSleeps& sleeps = MainThreadSleeps::installed();
    const std::string said = "旅行清单无法读取，请稍后再试";
    {
        SCOPED_TRACE("not a database");
        std::ofstream(TRSQLiteOperate::filePath()) << std::string(4096, 'x');
        TravelApp t;
        auto alert = ui::Application::shared().visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), said);
        ASSERT_TRUE(t.app->driver.tapAlertButton(0));
        t.app->driver.settle();
        EXPECT_FALSE(ui::Application::shared().visibleAlert()) << "said once";
        std::filesystem::remove(TRSQLiteOperate::filePath());
    }
    {
        SCOPED_TRACE("locked");
        ASSERT_TRUE(TRSQLiteService::initDataBase());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(TRSQLiteOperate::filePath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        sleeps.reset();
        TravelApp t;
        auto alert = ui::Application::shared().visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), said);
        EXPECT_GT(sleeps.asked(), std::chrono::microseconds(0)) << "the lock was met";
        EXPECT_LT(sleeps.asked(), std::chrono::seconds(1)) << "a short busy time, not seconds per call";
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        ASSERT_TRUE(t.app->driver.tapAlertButton(0));
        // Once the lock is gone the next visit seeds as a first one.
        t.open();
        EXPECT_EQ(t.home->arrPreOrderList().size(), 2u);
        EXPECT_FALSE(ui::Application::shared().visibleAlert());
    }
}

// A database file that exists without its tables (a kill during its first creation) is mended
// on the next open, and the presets are seeded.
TEST(TravelHome, AFileWithoutTablesGetsThemAndThePresets) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(TRSQLiteOperate::filePath().c_str(), &db), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(std::filesystem::exists(TRSQLiteOperate::filePath()));
    TravelApp t;
    EXPECT_EQ(names(t.home->arrPreOrderList()), (std::vector<std::string>{"说走就走(国内游)", "说走就走(出境游)"}));
    EXPECT_EQ(TravelApp::storedThings(), 91);
}

// "保存" of a new list the store refuses: said, the form stays with what was typed, and no older
// list opens as if it were the new one.
TEST(TravelHome, ANewListThatIsNotStoredIsSaidAndOpensNothing) {
    TravelApp t;
    auto older = std::make_shared<TROrderInfo>();
    older->inventory_id = 42;
    older->inventory_name = "旧清单";
    ASSERT_TRUE(TRSQLiteService::addTableOrderItem({older}));
    t.open();
    auto& d = t.app->driver;
    ASSERT_TRUE(TRSQLiteOperate::executeSQL("CREATE TRIGGER refuseList BEFORE INSERT ON TableOrder WHEN "
                                            "NEW.is_preinstall=0 BEGIN SELECT RAISE(ABORT,'refused'); END"));
    ASSERT_TRUE(d.tap("新建清单")) << d.lastError();
    auto form = t.topAs<TRAddOrderListViewController>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(d.type("请输入清单名称", "海岛游"));
    ASSERT_TRUE(d.type("请输入目的地", "三亚"));
    ASSERT_TRUE(d.tap("请选择出行日期")) << d.lastError();
    ASSERT_TRUE(d.pickDate(form->datePicker(), at("2026-12-25 10:00"))) << d.lastError();
    ASSERT_TRUE(d.tap("確定")) << d.lastError();
    ASSERT_TRUE(d.tap("保存"));
    EXPECT_EQ(t.dismissAlert(), "未能保存，请检查存储空间后重试") << d.dump();
    EXPECT_EQ(t.top(), form) << "no list opens";
    EXPECT_EQ(form->orderNameTextField->text(), "海岛游");
    EXPECT_EQ(names(t.home->arrMyOrderList()), std::vector<std::string>{"旧清单"});
    EXPECT_EQ(TravelApp::storedTasks(), 8) << "no task of an unstored list";
}

// The tasks of a new list, counted from local midnight of the departure day's end.
TEST(TravelHome, NewListTasksCountBackFromTheDeparture) {
    struct Case {
        std::string now, date;
        std::vector<std::string> tasks;
    };
    const std::vector<Case> cases = {
        {"2026-12-15 23:59", "2026-12-15", {"出发当天"}},
        {"2026-12-15 00:01", "2026-12-16", {"出发前1天", "出发当天"}},
        {"2026-12-15 15:00", "2026-12-17", {"出发前2天", "出发前1天", "出发当天"}},
        {"2026-12-15 00:00", "2026-12-25", {"出发前11天", "出发前1天", "出发当天"}},
        {"2026-12-15 00:01", "2026-12-25", {"出发前10天", "出发前1天", "出发当天"}},
        {"2026-12-15 10:00", "not a date", {"出发当天"}},
    };
    foundation::ScopedManualClock clock;
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now + " -> " + c.date);
        clock.setWallNow(at(c.now));
        EXPECT_EQ(TROrderListViewController::taskNamesForDeparture(c.date), c.tasks);
    }
    foundation::Locale::setTimeZoneId("");
}

// A person makes a list ten days ahead: the form refuses empty fields one at a time, and the
// new list opens by itself with its tasks and, on the first visit, the help panel.
TEST(TravelHome, NewListOpensByItself) {
    TravelApp t;
    auto& d = t.app->driver;
    ASSERT_TRUE(d.tap("新建清单")) << d.lastError();
    auto form = t.topAs<TRAddOrderListViewController>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(d.tap("保存")) << d.lastError();
    EXPECT_EQ(t.toasts(), std::vector<std::string>{"旅行清单名称不能为空!"});
    d.advance(3);
    ASSERT_TRUE(d.type("请输入清单名称", "Null"));
    ASSERT_TRUE(d.tap("保存"));
    EXPECT_EQ(t.toasts(), std::vector<std::string>{"旅行清单名称不能为空!"}) << "\"Null\" counts as empty";
    d.advance(3);
    ASSERT_TRUE(d.clearText("请输入清单名称"));
    ASSERT_TRUE(d.type("请输入清单名称", " 海岛游 "));
    ASSERT_TRUE(d.tap("保存"));
    EXPECT_EQ(t.toasts(), std::vector<std::string>{"目的地不能为空!"});
    d.advance(3);
    ASSERT_TRUE(d.type("请输入目的地", "三亚"));
    ASSERT_TRUE(d.tap("保存"));
    EXPECT_EQ(t.toasts(), std::vector<std::string>{"出行日期不能为空!"});

    // The date sheet offers no day before today.
    ASSERT_TRUE(d.tap("请选择出行日期")) << d.lastError();
    auto picker = form->datePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(traveltest::local(*picker->minimumDate()), "2026-12-15 10:00");
    ASSERT_TRUE(d.pickDate(picker, at("2026-12-25 10:00"))) << d.lastError();
    ASSERT_TRUE(d.tap("確定")) << d.lastError();
    EXPECT_EQ(form->fromeDateTextField->text(), "2026-12-25");
    ASSERT_TRUE(d.tap("保存"));
    d.settle();

    auto list = t.topAs<TRTravelTaskViewController>();
    ASSERT_TRUE(list) << "the new list opens without a tap";
    EXPECT_EQ(list->title(), " 海岛游 ") << "the name goes on as typed";
    std::vector<std::string> tasks;
    for (const auto& task : list->arrTask()) tasks.push_back(task->plan_name.value_or(""));
    EXPECT_EQ(tasks, (std::vector<std::string>{"出发前10天", "出发前1天", "出发当天"}));
    EXPECT_EQ(list->arrTask()[1]->plan_id - list->arrTask()[0]->plan_id, 10);
    EXPECT_EQ(list->orderInfo->dest_city, "三亚");
    EXPECT_TRUE(list->bShowHintView()) << "the help panel of the first visit";
    ASSERT_TRUE(d.tap(d.findById("closeHint"))) << d.lastError();
    EXPECT_FALSE(list->bShowHintView());
    EXPECT_FALSE(list->hindView->superview());

    // Back home and in again: no panel by itself any more.
    ASSERT_TRUE(d.back());
    ASSERT_TRUE(d.tap(" 海岛游 ")) << d.lastError();
    d.settle();
    auto again = t.topAs<TRTravelTaskViewController>();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->bShowHintView());
    // The panel shown by the tips button leaves the window with its screen.
    ASSERT_TRUE(d.tap(d.findById("taskTips")));
    EXPECT_TRUE(again->hindView->superview());
    again->backPrePage(nullptr);
    d.settle();
    EXPECT_FALSE(again->hindView->superview());
}

TEST(TravelHome, RenamingPresetsAndOwnLists) {
    TravelApp t;
    auto& d = t.app->driver;
    auto rename = [&](const std::string& row, const std::string& to) {
        auto field = d.find(row);
        if (!d.swipe(field, ui::SwipeLeft)) return false;
        if (!d.tap("重命名")) return false;
        if (!d.clearText(field)) return false;
        return to.empty() || d.type(field, to);
    };
    // Opening a second row's buttons closes the first one's; a tap then only closes them.
    auto open = [&] {
        std::vector<std::string> out;
        for (const auto& c : t.home->issueTableView->visibleCells())
            if (auto cell = std::dynamic_pointer_cast<TROrderListTableViewCell>(c); cell && cell->isRightViewShow())
                out.push_back(cell->textFieldTitle->text());
        return out;
    };
    ASSERT_TRUE(d.swipe(d.find("说走就走(国内游)"), ui::SwipeLeft));
    ASSERT_TRUE(d.swipe(d.find("说走就走(出境游)"), ui::SwipeLeft));
    EXPECT_EQ(open(), std::vector<std::string>{"说走就走(出境游)"});
    ASSERT_TRUE(d.tap("说走就走(国内游)"));
    EXPECT_TRUE(open().empty());
    EXPECT_EQ(t.top(), t.home);

    // A preset given a new name becomes the traveller's own and a fresh copy comes back.
    ASSERT_TRUE(rename("说走就走(出境游)", "我的出境游")) << d.lastError();
    ASSERT_TRUE(d.pressReturn());
    d.settle();
    EXPECT_EQ(names(t.home->arrMyOrderList()), std::vector<std::string>{"我的出境游"});
    EXPECT_EQ(names(t.home->arrPreOrderList()), (std::vector<std::string>{"说走就走(国内游)", "说走就走(出境游)"}));
    EXPECT_EQ(t.home->arrMyOrderList()[0]->last_syn_date, "my");

    // An empty name is refused and the old one comes back.
    ASSERT_TRUE(rename("我的出境游", "")) << d.lastError();
    ASSERT_TRUE(d.pressReturn());
    EXPECT_EQ(t.toasts(), std::vector<std::string>{"清单名称不能为空!"});
    EXPECT_TRUE(d.find("我的出境游"));

    // A rename ended by the keyboard hiding is not saved, though the field keeps the text.
    d.advance(3);
    ASSERT_TRUE(rename("我的出境游", "未保存")) << d.lastError();
    t.home->view()->window()->endEditing(true);
    d.settle();
    EXPECT_EQ(names(TRSQLiteService::inquireOrderTable())[1], "我的出境游");
    EXPECT_TRUE(d.find("未保存"));
}

TEST(TravelHome, DeletingAListCancelsItsReminders) {
    TravelApp t;
    auto& d = t.app->driver;
    auto outter = t.home->arrPreOrderList()[1];
    auto things = TRSQLiteService::inquireTableThing(TRSQLiteService::inquireTableTask(outter->inventory_id)[3]->plan_id);
    auto inner = t.home->arrPreOrderList()[0];
    auto kept = TRSQLiteService::inquireTableThing(TRSQLiteService::inquireTableTask(inner->inventory_id)[0]->plan_id);
    for (const auto& thing : {things[0], things[1], kept[0]}) {
        thing->remind_status = true;
        thing->remind_date = "2026-12-16 09:00";
        thing->before_date = "0";
        TRLocalPushService::startPushWith(*thing);
    }
    ASSERT_EQ(ui::Application::shared().scheduledLocalNotifications().size(), 3u);

    ASSERT_TRUE(d.swipe(d.find("说走就走(出境游)"), ui::SwipeLeft));
    ASSERT_TRUE(d.tap("删除"));
    ASSERT_TRUE(d.tapAlertButton("确定")) << d.lastError();
    d.settle();
    EXPECT_EQ(names(t.home->arrPreOrderList()), std::vector<std::string>{"说走就走(国内游)"});
    EXPECT_EQ(t.home->preName(), "outter");
    EXPECT_TRUE(TRSQLiteService::inquireTableTask(outter->inventory_id).empty());
    auto left = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].userInfo.contains("TravelLocalPush_" + std::to_string(kept[0]->ID) + "_00"));
}

// A delete the store refuses is said, and the list keeps its things' reminders.
TEST(TravelHome, ARefusedListDeleteKeepsItsReminders) {
    TravelApp t;
    auto& d = t.app->driver;
    auto outter = t.home->arrPreOrderList()[1];
    auto thing = TRSQLiteService::inquireTableThing(TRSQLiteService::inquireTableTask(outter->inventory_id)[0]->plan_id)[0];
    thing->remind_status = true;
    thing->remind_date = "2026-12-16 09:00";
    thing->before_date = "0";
    TRLocalPushService::startPushWith(*thing);
    ASSERT_TRUE(TRSQLiteOperate::executeSQL(
        "CREATE TRIGGER refuseDelete BEFORE DELETE ON TableOrder BEGIN SELECT RAISE(ABORT,'refused'); END"));

    ASSERT_TRUE(d.swipe(d.find("说走就走(出境游)"), ui::SwipeLeft));
    ASSERT_TRUE(d.tap("删除"));
    ASSERT_TRUE(d.tapAlertButton("确定")) << d.lastError();
    d.settle();
    auto alert = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "未能保存，请检查存储空间后重试");
    EXPECT_EQ(names(t.home->arrPreOrderList()), (std::vector<std::string>{"说走就走(国内游)", "说走就走(出境游)"}));
    EXPECT_EQ(ui::Application::shared().scheduledLocalNotifications().size(), 1u) << "the reminder stays with its list";
}

// A rename of the traveller's own list that the store refuses is said once, and the row shows
// the stored name again.
TEST(TravelHome, ARefusedOwnListRenameShowsTheStoredName) {
    TravelApp t;
    auto& d = t.app->driver;
    auto rename = [&](const std::string& row, const std::string& to) {
        auto field = d.find(row);
        return d.swipe(field, ui::SwipeLeft) && d.tap("重命名") && d.clearText(field) && d.type(field, to) &&
               d.pressReturn();
    };
    ASSERT_TRUE(rename("说走就走(出境游)", "我的出境游")) << d.lastError();
    d.settle();
    ASSERT_EQ(names(t.home->arrMyOrderList()), std::vector<std::string>{"我的出境游"});
    ASSERT_TRUE(TRSQLiteOperate::executeSQL(
        "CREATE TRIGGER refuseRename BEFORE UPDATE ON TableOrder BEGIN SELECT RAISE(ABORT,'refused'); END"));

    ASSERT_TRUE(rename("我的出境游", "海岛游")) << d.lastError();
    EXPECT_EQ(t.dismissAlert(), "未能保存，请检查存储空间后重试");
    EXPECT_EQ(t.dismissAlert(), "") << "said once";
    EXPECT_EQ(names(t.home->arrMyOrderList()), std::vector<std::string>{"我的出境游"});
    EXPECT_TRUE(d.find("我的出境游")) << d.dump();
    EXPECT_FALSE(d.find("海岛游")) << "the refused name is not shown";
    const auto stored = names(TRSQLiteService::inquireOrderTable());
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "我的出境游"), 1);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "海岛游"), 0);
}

// The cache clearing of the settings removes the home's marker: the next visit seeds the presets
// again when none is stored, and only then.
TEST(TravelHome, AfterTheCacheClearingMissingPresetsAreSeededAgain) {
    TravelApp t;
    auto& d = t.app->driver;
    for (const char* name : {"说走就走(国内游)", "说走就走(出境游)"}) {
        ASSERT_TRUE(d.swipe(d.find(name), ui::SwipeLeft)) << name;
        ASSERT_TRUE(d.tap("删除"));
        ASSERT_TRUE(d.tapAlertButton("确定"));
        d.settle();
    }
    ASSERT_TRUE(t.home->arrPreOrderList().empty());
    t.open();
    EXPECT_TRUE(t.home->arrPreOrderList().empty()) << "deleted presets stay away on a later visit";

    CacheUtil::clearCache("ClearAllCanClear");
    ASSERT_FALSE(std::filesystem::exists(foundation::Sandbox::documents() / "TravelList.plist"));
    t.open();
    EXPECT_EQ(names(t.home->arrPreOrderList()), (std::vector<std::string>{"说走就走(国内游)", "说走就走(出境游)"}));
    EXPECT_EQ(TravelApp::storedThings(), 91);
    t.open();
    EXPECT_EQ(t.home->arrPreOrderList().size(), 2u) << "seeded once";
}

// A deleted preset stays away: renaming the other one then brings back only that one.
TEST(TravelHome, DeletedPresetStaysAway) {
    TravelApp t;
    auto& d = t.app->driver;
    ASSERT_TRUE(d.swipe(d.find("说走就走(国内游)"), ui::SwipeLeft));
    ASSERT_TRUE(d.tap("删除"));
    ASSERT_TRUE(d.tapAlertButton("确定"));
    d.settle();
    EXPECT_EQ(t.home->preName(), "inner");

    auto field = d.find("说走就走(出境游)");
    ASSERT_TRUE(d.swipe(field, ui::SwipeLeft));
    ASSERT_TRUE(d.tap("重命名"));
    ASSERT_TRUE(d.type(field, "!"));
    ASSERT_TRUE(d.pressReturn());
    d.settle();
    EXPECT_EQ(names(t.home->arrMyOrderList()), std::vector<std::string>{"说走就走(出境游)!"});
    EXPECT_EQ(names(t.home->arrPreOrderList()), std::vector<std::string>{"说走就走(出境游)"});
}

// The preset form: rows toggle, nothing chosen is refused, and one save seeds once.
TEST(TravelHome, PresetFormAddsTheChosenPresets) {
    TravelApp t;
    auto& d = t.app->driver;
    ASSERT_TRUE(d.tap("添加预设清单")) << d.lastError();
    auto form = t.topAs<TRPreOrderAddViewController>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(d.tap("国内游预设清单"));
    ASSERT_TRUE(d.tap("国内游预设清单"));
    ASSERT_TRUE(d.tap("确定"));
    EXPECT_EQ(t.toasts(), std::vector<std::string>{"请选择预设清单!"});
    ASSERT_TRUE(d.tap("国内游预设清单"));
    ASSERT_TRUE(d.tap("出境游预设清单"));
    ASSERT_TRUE(d.tap("确定"));
    EXPECT_TRUE(form->isConfirm()) << "marked before the work is queued";
    form->onSave(); // a second touch while saving
    ASSERT_TRUE(d.waitUntil([&] { return t.top() == t.home; }, 10));
    d.settle();
    EXPECT_EQ(t.home->arrPreOrderList().size(), 4u);
    EXPECT_EQ(TravelApp::storedThings(), 182);
}

} // namespace
