// links: lanyu_app_features PkgConfig::SQLITE3
// Any values in the checklist store's rows, as a damaged or edited file holds them: one row of
// each table gets the input's pieces (split at NUL bytes) in every column but its id, and
// every reader of the store reads them back. Values that decipher to nothing or are of the
// wrong kind read as something or nothing; a crash or an escaping exception is a finding.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "classes/travel/TRSQLiteOperate.h"
#include "fuzz/FuzzClient.h"

namespace {
// Every column of `table` but "id" set to the pieces in turn, in its one row (as text: a column
// of numbers takes a text that reads as one as its number).
void overwrite(sqlite3* db, const std::string& table, const std::vector<std::string>& pieces, std::size_t& next) {
    std::vector<std::string> columns;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &info, nullptr) == SQLITE_OK)
        while (sqlite3_step(info) == SQLITE_ROW)
            if (const auto* name = sqlite3_column_text(info, 1); name && std::string(reinterpret_cast<const char*>(name)) != "id")
                columns.emplace_back(reinterpret_cast<const char*>(name));
    sqlite3_finalize(info);
    for (const auto& column : columns) {
        const std::string& value = pieces[next++ % pieces.size()];
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, ("UPDATE " + table + " SET " + column + "=?").c_str(), -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
        }
        sqlite3_finalize(s);
    }
}

void seedRows() {
    TRSQLiteOperate::initDataBase();
    for (int table : {TRSQLiteOperate::kTableOrder, TRSQLiteOperate::kTableTask, TRSQLiteOperate::kTableThing})
        TRSQLiteOperate::deleteAllTable(table);
    auto order = std::make_shared<TROrderInfo>();
    auto task = std::make_shared<TRTaskInfo>();
    auto thing = std::make_shared<TRThingInfo>();
    TRSQLiteOperate::addTableOrderItem({order});
    TRSQLiteOperate::addTableTaskItem({task});
    TRSQLiteOperate::addTableThingItem({thing});
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdevice::client();
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) pieces.emplace_back();
        else pieces.back() += static_cast<char>(data[i]);
    }
    seedRows();
    sqlite3* db = nullptr;
    if (sqlite3_open(TRSQLiteOperate::filePath().c_str(), &db) == SQLITE_OK) {
        std::size_t next = 0;
        for (int table : {TRSQLiteOperate::kTableOrder, TRSQLiteOperate::kTableTask, TRSQLiteOperate::kTableThing})
            overwrite(db, TRSQLiteOperate::tableName(table), pieces, next);
    }
    sqlite3_close(db);
    (void)TRSQLiteOperate::inquireOrderTable();
    (void)TRSQLiteOperate::inquireOrderTablePre();
    for (int table : {TRSQLiteOperate::kTableOrder, TRSQLiteOperate::kTableTask, TRSQLiteOperate::kTableThing}) {
        const auto rows = TRSQLiteOperate::inquireTable(table);
        for (const auto& order : rows.orders) {
            (void)TRSQLiteOperate::inquireTableTask(order->inventory_id);
            (void)TRSQLiteOperate::inquireTable(table, order->ID);
        }
        for (const auto& task : rows.tasks) {
            (void)TRSQLiteOperate::inquireTableThing(task->plan_id);
            (void)TRSQLiteOperate::inquireTable(table, task->ID);
        }
        for (const auto& thing : rows.things) (void)TRSQLiteOperate::inquireTable(table, thing->ID);
    }
    return 0;
}
