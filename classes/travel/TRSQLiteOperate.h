#pragma once
// The checklist store's file, statements and row conversion: three tables (lists, tasks,
// things) in "Documents/travelDB.sqlite", linked by value. Every call opens its own connection
// (with a busy timeout, so the preset seeding on a background queue and the screens on the main
// thread wait for each other instead of failing), binds every value, and finalizes and closes
// on every path. Records go in enciphered copies and come out deciphered. A group of calls run
// through inTransaction() shares one connection and one transaction: all of it is stored, or
// none. Failures are silent: a query gives no rows, a write changes nothing.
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

    static void initDataBase();
    static void createDataBase();
    static void createTable(const std::vector<std::string>& statements);

    static void addTableOrderItem(const Orders& orders);
    static void addTableTaskItem(const Tasks& tasks);
    static void addTableThingItem(const Things& things);

    static void uploadTableItem(const TROrderInfo& order);
    static void uploadTableItem(const TRTaskInfo& task);
    static void uploadTableItem(const TRThingInfo& thing);

    // "DELETE FROM <table> WHERE <column> IN (...)" with the values bound.
    static void deleteTable(int table, const std::string& column, const std::vector<int>& values);
    static void deleteAllTable(int table);

    static Orders inquireOrderTable();
    static Orders inquireOrderTablePre();
    static Rows inquireTable(int table);
    // The row of that id (the last one when several), or nothing.
    static Record inquireTable(int table, int rowId);
    static Tasks inquireTableTask(int inventoryId);
    static Things inquireTableThing(int planId);

    // Runs one statement on its own connection; false when it did not complete.
    static bool executeSQL(const std::string& sql);

    // An absent text, or one reading "null" in any case, becomes the empty text.
    static std::string convertEmpty(const std::optional<std::string>& text);

    // The first id from `candidate` on that no row of the list table (inventory_id) or the task
    // table (plan_id) holds and that is not in `taken`.
    static int unusedId(int table, int candidate, const std::set<int>& taken = {});

    // Runs the calls of `work` on one connection in one transaction; rolled back when a write
    // inside failed.
    static void inTransaction(const std::function<void()>& work);
};
