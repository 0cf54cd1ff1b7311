/*
 * Exercises the SQLite travel store in two ways: plain tests of inserting, reading, renaming and
 * deleting records, and kill tests that break off a change at successive moments and then look at
 * what a restart finds. The kill tests put a file system shim under SQLite that reports a moment
 * before a file is changed, and repeat the change with a rising moment number until it runs to its
 * end. All of them work on the database file in the sandbox, so the kill tests put the files back
 * to a known state before each round. The shim is global to the process and must be installed
 * before the connections it is to watch are opened.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "classes/common/Base64.h"
#include "classes/common/DeviceInfo.h"
#include "classes/travel/TRLocalPushService.h"
#include "classes/travel/TROrderListViewController.h"
#include "classes/travel/TRSQLiteService.h"
#include "classes/travel/TRTaskEditViewController.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/classes/travel/TravelApp.h"
#include "tests/support/KillMoments.h"

namespace {

// The row ID and user_id are left at their defaults: inserting fills in the ID, and the round-trip
// test reads the user back as "111".
std::shared_ptr<TROrderInfo> storeList(int inventoryId, const std::string& name) {
    auto o = std::make_shared<TROrderInfo>();
    o->inventory_id = inventoryId;
    o->inventory_name = name;
    o->depart_city = "上海";
    o->dest_city = "";
    o->go_date = "2026-12-20";
    o->last_syn_date = "2012-12-25";
    return o;
}

std::shared_ptr<TRTaskInfo> storeTask(int inventoryId, int planId, const std::string& name) {
    auto t = std::make_shared<TRTaskInfo>();
    t->inventory_id = inventoryId;
    t->plan_id = planId;
    t->plan_name = name;
    return t;
}

// The raw text of one column of every row, as the file holds it.
std::vector<std::string> rawColumn(const std::string& sql) {
    // Uses a connection of its own, past the service and its deciphering. A failed open or prepare
    // yields an empty list, just as a table without rows does.
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open(TRSQLiteOperate::filePath().c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) {
                // The text is copied at once because SQLite may free it on the next step. An SQL
                // NULL gives a null pointer, which is written as "<null>" to keep it apart from an
                // empty text.
                auto p = sqlite3_column_text(s, 0);
                out.emplace_back(p ? reinterpret_cast<const char*>(p) : "<null>");
            }
        sqlite3_finalize(s);
    }
    // Closing also after a failed open is right, since sqlite3_open normally hands out a handle
    // even then.
    sqlite3_close(db);
    return out;
}

// A file system under the store whose changes to files (writes, truncations, syncs, deletions)
// are kill moments too.
namespace killfs {
// Null while the shim is not installed, so it doubles as the installed flag.
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

// Called before the operation is passed on, so a kill at this moment leaves that write,
// truncation, sync or deletion undone.
void change() { lanyu::testing::kills::moment(); }

// SQLite allocates szOsFile bytes for a file and sees them as an sqlite3_file. The shim's part
// therefore has to begin with base, and the real file system's own file object lies directly
// behind it, at this + 1.
struct File {
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner(); }

int xClose(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return inner(f)->pMethods->xRead(inner(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    change();
    return inner(f)->pMethods->xWrite(inner(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    change();
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    change();
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return inner(f)->pMethods->xFileSize(inner(f), s); }
int xLock(sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); }
int xUnlock(sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return inner(f)->pMethods->xCheckReservedLock(inner(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return inner(f)->pMethods->xFileControl(inner(f), op, a); }
int xSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }

// The entries are positional and must follow the order of sqlite3_io_methods. Version 1 tells
// SQLite that the shared memory and memory mapping methods do not exist, so the trailing nulls are
// never called; raising the version would require filling them in.
const sqlite3_io_methods methods = {1,     xClose,     xRead,        xWrite,          xTruncate,
                                    xSync, xFileSize,  xLock,        xUnlock,         xCheckReservedLock,
                                    xFileControl, xSectorSize, xDeviceCharacteristics,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so it must not be
    // left with whatever the memory held.
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    // Follows the inner file and not rc: if the real open failed but set its methods, that file
    // still needs closing, and xClose reaches it only through these methods.
    if (file->inner()->pMethods) file->base.pMethods = &methods;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // In SQLite's delete journal mode, removing the journal is what commits a transaction, so the
    // moment just before it is one where the old content must come back.
    change();
    return real->xDelete(real, name, syncDir);
}

// Becomes the default file system of the process.
void install() {
    // A second install would find the shim itself as the default and make it forward to itself
    // without end.
    if (real) return;
    real = sqlite3_vfs_find(nullptr);
    // Copying keeps the functions that are not replaced, along with the data they rely on.
    shim = *real;
    shim.zName = "killfs";
    // Room for both parts of a file: the shim's header and the real object behind it. Too small a
    // value would let the real file system write past the allocation.
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.xOpen = xOpen;
    shim.xDelete = xDelete;
    // The 1 makes it the default, so connections opened without naming a file system pass through
    // it. Those already open keep the old one.
    sqlite3_vfs_register(&shim, 1);
}
void uninstall() {
    // xOpen and xDelete go through real, so no connection made through the shim may open or delete
    // a file once this has run.
    if (real) sqlite3_vfs_unregister(&shim);
    real = nullptr;
}
} // namespace killfs

// A kill at any moment of the first visit's creation of the store: the next visit finds the
// tables and both presets whole, seeded once.
TEST(TravelStoreKills, AKillDuringTheFirstCreationLosesNeitherTablesNorPresets) {
    namespace fs = std::filesystem;
    const fs::path docs = foundation::Sandbox::documents();
    // The journal has to go with the database: SQLite could otherwise take a leftover one for an
    // interrupted transaction and roll it back into the new file. Removing a file that does not
    // exist is no error.
    auto removeStore = [&] {
        for (const char* name : {"travelDB.sqlite", "travelDB.sqlite-journal", "TravelList.plist"}) fs::remove(docs / name);
    };
    killfs::install();
    struct Uninstall {
        ~Uninstall() { killfs::uninstall(); }
    } uninstall;
    // The task and thing totals cover both presets together, so a preset seeded twice fails here
    // just like one with rows missing.
    const auto storedWhole = [] {
        const auto presets = TRSQLiteService::inquireOrderTablePre();
        return presets.size() == 2 && TRSQLiteService::inquireTable(TRSQLiteOperate::kTableTask).tasks.size() == 8 &&
               TRSQLiteService::inquireTable(TRSQLiteOperate::kTableThing).things.size() == 91;
    };
    std::vector<long> lost;
    long moments = 0;
    // The round that is no longer killed ends the loop, but is still checked and counted: if
    // rounds 0 to 11 are killed and round 12 is not, moments ends at 13.
    for (bool killed = true; killed; ++moments) {
        removeStore();
        killed = lanyu::testing::kills::killedAt(moments, [] { TROrderListViewController::openStore(); });
        // The first opening has to repair what the kill left. The second must find a whole store
        // and not seed it again.
        if (!TROrderListViewController::openStore() || !storedWhole() || !TROrderListViewController::openStore() ||
            !storedWhole())
            lost.push_back(moments);
    }
    // Without a lower bound the test would pass with hardly a kill tried, for instance if the shim
    // were not in use.
    EXPECT_GT(moments, 10);
    RecordProperty("killMoments", static_cast<int>(moments));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << moments << " kill moments lose tables or presets, the first at "
                              << lost.front();
}

// The thing ids named by the scheduled thing reminders ("TravelLocalPush_<id>_<suffix>").
std::set<int> remindedIds() {
    std::set<int> out;
    // The prefix is 16 characters long, and stoi stops at the next underscore:
    // "TravelLocalPush_12_60" leaves "12_60", which gives 12. Several reminders of one thing
    // collapse into a single id.
    for (const auto& n : ui::Application::shared().scheduledLocalNotifications())
        for (const auto& [key, value] : n.userInfo.items())
            if (key.rfind("TravelLocalPush_", 0) == 0) out.insert(std::stoi(key.substr(16)));
    return out;
}

// A change made on the list screen in a child killed at each moment of it; after each, a
// restart (in another child) must find what the test asks. The moments tried are recorded.
void killEachMoment(const std::function<void()>& change, const std::function<bool()>& afterRestart) {
    killfs::install();
    struct Uninstall {
        ~Uninstall() { killfs::uninstall(); }
    } uninstall;
    // Taken after the caller has prepared its screen, so that each round starts from the same
    // files.
    const lanyu::testing::kills::Snapshot files({foundation::Sandbox::root()});
    std::vector<long> lost;
    long moments = 0;
    for (bool killed = true; killed; ++moments) {
        files.restore();
        killed = lanyu::testing::kills::killedAt(moments, change);
        // The restart throws away the application's state. Doing that in a child keeps the
        // parent's screens, and the pointers that change captured, usable for the next round.
        const bool kept = lanyu::testing::kills::inChild([&] {
            ui::Application::tearDown();
            foundation::Sandbox::simulateRestart();
            return afterRestart();
        });
        if (!kept) lost.push_back(moments);
    }
    // Undoes what the last round, which ran to its end, and its check left in the sandbox.
    files.restore();
    ::testing::Test::RecordProperty("killMoments", static_cast<int>(moments));
    EXPECT_GT(moments, 5);
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << moments << " kill moments fail, the first at "
                              << lost.front();
}

// A reminded thing added in the editor: a kill between its insert and its reminders' save must
// not leave it showing a reminder that is not there (nor a reminder without its thing) once the
// start has made the two agree.
TEST(TravelStoreKills, AThingAndItsRemindersAgreeAfterAKillAtAnyMoment) {
    traveltest::TravelApp t;
    auto& d = t.app->driver;
    auto list = traveltest::openList(t, "说走就走(出境游)");
    ASSERT_TRUE(list) << d.lastError();
    // The editor is opened and filled in before the kills begin, so the rounds differ only in
    // where the saving is cut off.
    ASSERT_TRUE(d.longPress(list->arrTaskView()[3]->shadeView, 1.0)) << d.lastError();
    auto editor = t.topAs<TRTaskEditViewController>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(d.type(editor->textFieldThing, "带好转换插头"));
    ASSERT_TRUE(d.tap(editor->switchControl)) << d.lastError();
    ASSERT_TRUE(d.tap(d.findById("pre1"))) << d.lastError();
    killEachMoment(
        [&] {
            d.tap("完成");
            d.settle();
        },
        [] {
            // Has to run before the comparison: a kill may well leave the two out of step, and
            // this call is what brings them together again.
            TRLocalPushService::matchStoredThings();
            const auto things = TRSQLiteService::inquireRemindedThings();
            // A failed read must not pass for "no reminded things", which would agree with an
            // empty set of reminders.
            if (!things) return false;
            std::set<int> stored;
            for (const auto& thing : *things) stored.insert(thing->ID);
            // Either outcome is fine, the new thing with its reminders or neither, as long as both
            // sides name the same ids.
            return stored == remindedIds();
        });
}

// Ticking a thing takes the domestic preset over: a kill at any moment leaves a domestic preset
// (the old one or its fresh copy) and an outbound one, once each.
TEST(TravelStoreKills, AKillWhileAPresetIsTakenOverKeepsBothPresets) {
    traveltest::TravelApp t;
    auto& d = t.app->driver;
    auto list = traveltest::openList(t, "说走就走(国内游)");
    ASSERT_TRUE(list) << d.lastError();
    ASSERT_TRUE(d.tap("出发前1天")) << d.lastError();
    // Fetched once in the parent and captured by the change: the fifth thing of the third task.
    auto row = list->arrTaskView()[2]->arrThingView.at(4);
    killEachMoment(
        [&] {
            d.swipe(row, ui::SwipeRight);
            d.settle();
        },
        [] {
            if (!TROrderListViewController::openStore()) return false;
            // A multiset keeps duplicates, so a preset present twice fails as surely as a missing
            // one. The presets are told apart by last_syn_date, and "outter" has to match the
            // stored spelling.
            std::multiset<std::string> presets;
            for (const auto& p : TRSQLiteService::inquireOrderTablePre()) presets.insert(p->last_syn_date.value_or(""));
            return presets == std::multiset<std::string>{"inner", "outter"};
        });
}

class TravelStore : public ::testing::Test {
protected:
    // The list counts in the tests below, such as 1 after one insert, need inquireOrderTable to
    // start out empty.
    void SetUp() override { TRSQLiteService::initDataBase(); }
};

TEST_F(TravelStore, TextsRoundTripAndAreStoredEnciphered) {
    auto list = storeList(100, "我的旅行 ✈");
    TRSQLiteService::addTableOrderItem({list});
    // The insert writes the new row's ID back into the caller's record.
    EXPECT_GT(list->ID, 0);
    EXPECT_EQ(*list->inventory_name, "我的旅行 ✈") << "the caller's record keeps its plain text";

    auto back = TRSQLiteService::inquireOrderTable();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->inventory_name, "我的旅行 ✈");
    EXPECT_EQ(back[0]->dest_city, "") << "an empty text comes back empty";
    EXPECT_EQ(back[0]->user_id, "111");
    EXPECT_EQ(back[0]->last_syn_date, "2012-12-25");

    // The raw value must differ from the plain text, use only Base64 characters and decode to
    // something. Deciphering is covered by the reads above.
    for (const auto& raw : rawColumn("SELECT inventory_name FROM TableOrder")) {
        EXPECT_NE(raw, "我的旅行 ✈");
        EXPECT_EQ(raw.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos)
            << raw;
        EXPECT_FALSE(Base64::decodeString(raw).empty()) << raw;
    }
    // This column is stored as plain text, unlike the name.
    EXPECT_EQ(rawColumn("SELECT last_syn_date FROM TableOrder"), std::vector<std::string>{"2012-12-25"});

    // Quotes and SQL in a text are only text.
    list->inventory_name = "x', inventory_name='hacked";
    TRSQLiteService::uploadTableItem(*list);
    EXPECT_EQ(TRSQLiteService::inquireOrderTable()[0]->inventory_name, "x', inventory_name='hacked");
}

// A failing third record: a task insert stops there, a list insert goes on.
TEST_F(TravelStore, FailedInsertStopsTasksButNotLists) {
    // The triggers make SQLite itself refuse the third record of either kind, so the failure
    // arises inside the insert and not in the data handed over.
    ASSERT_TRUE(TRSQLiteOperate::executeSQL("CREATE TRIGGER refuseTask BEFORE INSERT ON TableTask WHEN NEW.plan_id=3 "
                                            "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    ASSERT_TRUE(TRSQLiteOperate::executeSQL("CREATE TRIGGER refuseList BEFORE INSERT ON TableOrder WHEN "
                                            "NEW.inventory_id=3 BEGIN SELECT RAISE(ABORT,'refused'); END"));
    TRSQLiteService::Tasks tasks;
    TRSQLiteService::Orders lists;
    for (int i = 1; i <= 4; ++i) {
        tasks.push_back(storeTask(9, i, "任务" + std::to_string(i)));
        lists.push_back(storeList(i, "清单" + std::to_string(i)));
    }
    TRSQLiteService::addTableTaskItem(tasks);
    TRSQLiteService::addTableOrderItem(lists);
    // Tasks 1 and 2 are stored, 3 is refused and 4 is not tried, so the last two keep ID 0. Of the
    // lists only number 3 is missing, which leaves three.
    EXPECT_EQ(TRSQLiteService::inquireTableTask(9).size(), 2u);
    EXPECT_GT(tasks[1]->ID, 0);
    EXPECT_EQ(tasks[2]->ID, 0);
    EXPECT_EQ(tasks[3]->ID, 0);
    EXPECT_EQ(TRSQLiteService::inquireOrderTable().size(), 3u);
    EXPECT_EQ(lists[2]->ID, 0);
    EXPECT_GT(lists[3]->ID, 0);
}

TEST_F(TravelStore, CascadingDeleteAndLinksByValue) {
    // Records are linked by value: lists to tasks by inventory_id, tasks to things by plan_id.
    // Here 7 leads to plans 10 and 20, and 8 to plan 30.
    TRSQLiteService::addTableOrderItem({storeList(7, "甲"), storeList(7, "乙"), storeList(8, "丙")});
    TRSQLiteService::addTableTaskItem({storeTask(7, 10, "a"), storeTask(7, 20, "b"), storeTask(8, 30, "c")});
    auto thing = [](int plan) {
        auto t = std::make_shared<TRThingInfo>();
        t->plan_id = plan;
        t->item_name = "事";
        t->before_date = "0";
        return t;
    };
    TRSQLiteService::addTableThingItem({thing(10), thing(20), thing(30)});

    // Two lists sharing an id take one name together.
    auto renamed = storeList(7, "新名");
    // This record was never inserted and has no row ID, so the shared inventory_id 7 is what
    // reaches both rows.
    TRSQLiteService::uploadTableItem(*renamed);
    auto lists = TRSQLiteService::inquireOrderTable();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0]->inventory_name, "新名");
    EXPECT_EQ(lists[1]->inventory_name, "新名");

    // Takes both lists with id 7, their two tasks and the things under plans 10 and 20. The branch
    // under 8 has to survive, which the checks on plan 30 and the JSON confirm.
    TRSQLiteService::deleteTableItem(*renamed);
    EXPECT_EQ(TRSQLiteService::inquireOrderTable().size(), 1u);
    EXPECT_TRUE(TRSQLiteService::inquireTableTask(7).empty());
    EXPECT_TRUE(TRSQLiteService::inquireTableThing(10).empty());
    EXPECT_TRUE(TRSQLiteService::inquireTableThing(20).empty());
    EXPECT_EQ(TRSQLiteService::inquireTableThing(30).size(), 1u);

    auto json = nlohmann::json::parse(TRSQLiteService::jsonSerialize());
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["arrayTask"][0]["arrayThingInfo"][0]["item_name"], "事");
    EXPECT_FALSE(json[0]["arrayTask"][0].contains("user_id"));

    // Ids are moved on past the rows that hold them and past those already taken.
    EXPECT_EQ(TRSQLiteService::unusedId(TRSQLiteOperate::kTableTask, 30), 31);
    // 30 is held by a stored task and 31 is named as taken though no row has it, so the answer is
    // 32. This lets a caller reserve several ids before saving any.
    EXPECT_EQ(TRSQLiteService::unusedId(TRSQLiteOperate::kTableTask, 30, {31}), 32);
    EXPECT_EQ(TRSQLiteService::unusedId(TRSQLiteOperate::kTableOrder, 8), 9);
    // The second argument is the row ID, not the plan: the third task inserted has row 3 and keeps
    // it after rows 1 and 2 are deleted.
    EXPECT_EQ(std::get<std::shared_ptr<TRTaskInfo>>(TRSQLiteService::inquireTable(1, 3))->plan_id, 30);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(TRSQLiteService::inquireTable(1, 99)));
}

// Rows written under another device's key come back with their texts absent.
TEST_F(TravelStore, AnotherDevicesRowsReadWithAbsentTexts) {
    TRSQLiteService::addTableOrderItem({storeList(5, "旧设备")});
    // The uuid is removed from the key chain and from the user defaults before the reset, so that
    // a later lookup cannot pick the old one up from either.
    DeviceInfo::removeUUIDFromKeyChain();
    foundation::UserDefaults::standard().removeObject("uuid");
    DeviceInfo::reset();
    auto lists = TRSQLiteService::inquireOrderTable();
    ASSERT_EQ(lists.size(), 1u);
    // The row is still returned, with the unreadable name absent instead of garbled. The number
    // and the plain date do not depend on the key and come back intact.
    EXPECT_FALSE(lists[0]->inventory_name);
    EXPECT_EQ(lists[0]->inventory_id, 5);
    EXPECT_EQ(lists[0]->last_syn_date, "2012-12-25");
}

} // namespace
