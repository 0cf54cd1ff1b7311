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

    static void initDataBase() { TRSQLiteOperate::initDataBase(); }
    static void createDataBase() { TRSQLiteOperate::createDataBase(); }
    static void addTableOrderItem(const Orders& o) { TRSQLiteOperate::addTableOrderItem(o); }
    static void addTableTaskItem(const Tasks& t) { TRSQLiteOperate::addTableTaskItem(t); }
    static void addTableThingItem(const Things& t) { TRSQLiteOperate::addTableThingItem(t); }
    template <class Record>
    static void uploadTableItem(const Record& r) {
        TRSQLiteOperate::uploadTableItem(r);
    }
    static void deleteTableItem(const TROrderInfo& order);
    static void deleteTableItem(const TRTaskInfo& task);
    static void deleteTableItem(const TRThingInfo& thing);
    static void deleteAllTable(int table) { TRSQLiteOperate::deleteAllTable(table); }
    static Orders inquireOrderTable() { return TRSQLiteOperate::inquireOrderTable(); }
    static Orders inquireOrderTablePre() { return TRSQLiteOperate::inquireOrderTablePre(); }
    static TRSQLiteOperate::Rows inquireTable(int table) { return TRSQLiteOperate::inquireTable(table); }
    static TRSQLiteOperate::Record inquireTable(int table, int rowId) { return TRSQLiteOperate::inquireTable(table, rowId); }
    static Tasks inquireTableTask(int inventoryId) { return TRSQLiteOperate::inquireTableTask(inventoryId); }
    static Things inquireTableThing(int planId) { return TRSQLiteOperate::inquireTableThing(planId); }
    static int unusedId(int table, int candidate, const std::set<int>& taken = {}) {
        return TRSQLiteOperate::unusedId(table, candidate, taken);
    }
    static void inTransaction(const std::function<void()>& work) { TRSQLiteOperate::inTransaction(work); }
    static std::string jsonSerialize();
};
