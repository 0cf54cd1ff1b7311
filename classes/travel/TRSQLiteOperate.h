#pragma once
// The checklist store's file, statements and row conversion: three tables (lists, tasks,
// things) in "Documents/travelDB.sqlite", linked by value. Every call opens its own connection
// (creating the tables when missing, with a short busy timeout, so the preset seeding on a
// background queue and the screens on the main thread wait briefly for each other and then
// fail), binds every value, and finalizes and closes on every path. Records go in enciphered
// copies and come out deciphered. A group of calls run through inTransaction() shares one
// connection and one transaction: all of it is stored, or none. A query that fails gives no
// rows; every write says whether it was stored.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "classes/travel/TROrderInfo.h"
#include "classes/travel/TRTaskInfo.h"
#include "classes/travel/TRThingInfo.h"

class TRSQLiteOperate {
public:
    using Orders = std::vector<std::shared_ptr<TROrderInfo>>;
    using Tasks = std::vector<std::shared_ptr<TRTaskInfo>>;
    using Things = std::vector<std::shared_ptr<TRThingInfo>>;
    using Record = std::variant<std::monostate, std::shared_ptr<TROrderInfo>, std::shared_ptr<TRTaskInfo>,
                                std::shared_ptr<TRThingInfo>>;
    // The rows of one table, by its code.
    struct Rows {
        Orders orders;
        Tasks tasks;
        Things things;
    };
    enum Table { kTableOrder = 0, kTableTask = 1, kTableThing = 2 };

    static std::filesystem::path filePath();
    static std::string tableName(int table); // any other code names the list table

    // False when the store cannot be opened (unreadable, locked, no room for the tables).
    static bool initDataBase();
    static bool createDataBase();
    static bool createTable(const std::vector<std::string>& statements);
    // Opens the store for the checklists home: on the first visit, and on the first after the
    // home's marker file went (`markerGone`: the settings' cache clearing removes it), `seed`
    // runs in the transaction whose end marks the store seeded; a store already holding presets
    // is only marked. False when the store cannot be read or written, or is locked.
    static bool prepare(const std::function<void()>& seed, bool markerGone = false);

    static bool addTableOrderItem(const Orders& orders);
    static bool addTableTaskItem(const Tasks& tasks);
    static bool addTableThingItem(const Things& things);

    static bool uploadTableItem(const TROrderInfo& order);
    static bool uploadTableItem(const TRTaskInfo& task);
    static bool uploadTableItem(const TRThingInfo& thing);

    // "DELETE FROM <table> WHERE <column> IN (...)" with the values bound.
    static bool deleteTable(int table, const std::string& column, const std::vector<int>& values);
    static bool deleteAllTable(int table);

    static Orders inquireOrderTable();
    static Orders inquireOrderTablePre();
    static Rows inquireTable(int table);
    // The row of that id (the last one when several), or nothing.
    static Record inquireTable(int table, int rowId);
    static Tasks inquireTableTask(int inventoryId);
    static Things inquireTableThing(int planId);
    // The things whose reminder is on and that are not finished; nothing when the store cannot
    // be read (unlike the other queries, a failure is not read as no rows).
    static std::optional<Things> inquireRemindedThings();

    // Runs one statement on its own connection; false when it did not complete.
    static bool executeSQL(const std::string& sql);

    // An absent text, or one reading "null" in any case, becomes the empty text.
    static std::string convertEmpty(const std::optional<std::string>& text);

    // The first id from `candidate` on that no row of the list table (inventory_id) or the task
    // table (plan_id) holds and that is not in `taken`.
    static int unusedId(int table, int candidate, const std::set<int>& taken = {});

    // Runs the calls of `work` on one connection in one transaction; rolled back, and false,
    // when a call inside failed.
    static bool inTransaction(const std::function<void()>& work);
};
