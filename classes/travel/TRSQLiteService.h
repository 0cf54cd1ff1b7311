#pragma once
// The checklist store as the screens call it: the store's operations under the same names,
// plus the cascading delete (a list with its tasks and their things, a task with its things, a
// thing), done in one transaction so that no orphan is left behind, and the export of the
// whole store as JSON. Reminders are the callers' business: they cancel them before a delete.
#include <string>

#include "classes/travel/TRSQLiteOperate.h"

class TRSQLiteService {
public:
    using Orders = TRSQLiteOperate::Orders;
    using Tasks = TRSQLiteOperate::Tasks;
    using Things = TRSQLiteOperate::Things;

    static bool initDataBase() { return TRSQLiteOperate::initDataBase(); }
    static bool createDataBase() { return TRSQLiteOperate::createDataBase(); }
    static bool prepare(const std::function<void()>& seed, bool markerGone = false) {
        return TRSQLiteOperate::prepare(seed, markerGone);
    }
    static bool addTableOrderItem(const Orders& o) { return TRSQLiteOperate::addTableOrderItem(o); }
    static bool addTableTaskItem(const Tasks& t) { return TRSQLiteOperate::addTableTaskItem(t); }
    static bool addTableThingItem(const Things& t) { return TRSQLiteOperate::addTableThingItem(t); }
    template <class Record>
    static bool uploadTableItem(const Record& r) {
        return TRSQLiteOperate::uploadTableItem(r);
    }
    static bool deleteTableItem(const TROrderInfo& order);
    static bool deleteTableItem(const TRTaskInfo& task);
    static bool deleteTableItem(const TRThingInfo& thing);
    static bool deleteAllTable(int table) { return TRSQLiteOperate::deleteAllTable(table); }
    static Orders inquireOrderTable() { return TRSQLiteOperate::inquireOrderTable(); }
    static Orders inquireOrderTablePre() { return TRSQLiteOperate::inquireOrderTablePre(); }
    static TRSQLiteOperate::Rows inquireTable(int table) { return TRSQLiteOperate::inquireTable(table); }
    static TRSQLiteOperate::Record inquireTable(int table, int rowId) { return TRSQLiteOperate::inquireTable(table, rowId); }
    static Tasks inquireTableTask(int inventoryId) { return TRSQLiteOperate::inquireTableTask(inventoryId); }
    static Things inquireTableThing(int planId) { return TRSQLiteOperate::inquireTableThing(planId); }
    static std::optional<Things> inquireRemindedThings() { return TRSQLiteOperate::inquireRemindedThings(); }
    static int unusedId(int table, int candidate, const std::set<int>& taken = {}) {
        return TRSQLiteOperate::unusedId(table, candidate, taken);
    }
    static bool inTransaction(const std::function<void()>& work) { return TRSQLiteOperate::inTransaction(work); }
    static std::string jsonSerialize();
};
