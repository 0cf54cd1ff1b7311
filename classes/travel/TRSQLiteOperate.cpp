/*
 * Keeps orders, tasks and things in one SQLite file, with a connection opened for a call and
 * closed at its end. Inside inTransaction the thread's calls share one connection instead, found
 * through a thread-local pointer, and a statement that cannot be prepared or a write that fails
 * marks the whole transaction for rollback. Inserts and updates run enDesencrytion on a copy of
 * the object and bind its fields; reads build objects by column position and run deDesencrytion on
 * them. An order's inventory_id links its tasks, and a task's plan_id links its things.
 */
#include "classes/travel/TRSQLiteOperate.h"

#include <sqlite3.h>

#include "platform/foundation/Sandbox.h"

namespace {

// A lock held elsewhere (the seeding on its queue) is waited for this long, then the call fails:
// the main loop is never held for seconds.
constexpr int kBusyTimeoutMs = 250;

// The column order matters: rows are read with SELECT * and fields are taken by position, so a
// column put in the middle would shift the fields after it. Because of IF NOT EXISTS, a change to
// this text does not reach a table already in the file.
const char* const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS TableOrder(id INTEGER PRIMARY KEY AUTOINCREMENT,inventory_id INTEGER,user_id "
    "TEXT,inventory_name TEXT, depart_city TEXT,dest_city TEXT,go_date TEXT,is_preinstall INTEGER,syn_status "
    "INTEGER,last_syn_date TEXT)",
    "CREATE TABLE IF NOT EXISTS TableTask(id INTEGER PRIMARY KEY AUTOINCREMENT,inventory_id INTEGER,plan_id "
    "INTEGER,plan_name TEXT,items INTEGER)",
    "CREATE TABLE IF NOT EXISTS TableThing(id INTEGER PRIMARY KEY AUTOINCREMENT,plan_id INTEGER, item_name "
    "TEXT,remind_status INTEGER,remind_date TEXT,before_date TEXT,finish_status INTEGER)",
};

// The connection of the transaction this thread runs, if any, and whether a call in it failed.
thread_local sqlite3* tTransaction = nullptr;
// Both are per thread, so work handed to another queue from inside a transaction opens its own
// connection and is not part of it.
thread_local bool tTransactionFailed = false;

void spoilTransaction() {
    if (tTransaction) tTransactionFailed = true;
}

// The tables, created when missing in one transaction, so that a file left without them (a kill
// during its first creation) is mended by the next open.
bool ensureTables(sqlite3* db) {
    std::string sql = "BEGIN;";
    for (const char* create : kCreateStatements) (sql += create) += ";";
    sql += "COMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // sqlite3_exec stops at the first failing statement and can leave the transaction open, so it
    // is ended here. If BEGIN itself failed, there is nothing to roll back and the error is
    // ignored.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// One connection: the thread's transaction connection when there is one, else its own.
class Connection {
public:
    Connection() {
        // Borrowed, so owned_ stays false and the destructor leaves it open for the rest of the
        // transaction. Returning here also skips ensureTables, whose own BEGIN would fail inside a
        // running transaction.
        if (tTransaction) {
            db_ = tTransaction;
            return;
        }
        const auto path = TRSQLiteOperate::filePath();
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when the open fails, and it has to be
            // closed; closing null does nothing.
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        owned_ = true;
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (!ensureTables(db_)) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Connection() {
        if (owned_) sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

private:
    sqlite3* db_ = nullptr;
    bool owned_ = false;
};

// Must end before its Connection. Callers declare the connection first, so destruction in reverse
// order finalizes the statement and then closes the file. A null connection or SQL that does not
// compile leaves it empty, which callers test before binding.
class Statement {
public:
    Statement(const Connection& c, const std::string& sql) {
        if (!c || sqlite3_prepare_v2(c.get(), sql.c_str(), -1, &s_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s_);
            s_ = nullptr;
            spoilTransaction();
        }
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }
    // A reset alone keeps the old bindings, so they are cleared too and no value of the previous
    // row carries over.
    void restart() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    void bind(int i, int v) { sqlite3_bind_int(s_, i, v); }
    // The length is in bytes, not characters. SQLITE_TRANSIENT makes SQLite copy the text at once,
    // so a temporary such as the result of convertEmpty may end before the step.
    void bind(int i, const std::string& v) { sqlite3_bind_text(s_, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); }
    void bind(int i, const std::optional<std::string>& v) {
        if (v) bind(i, *v);
        else sqlite3_bind_null(s_, i);
    }
    // A write step; a failure inside a transaction spoils the whole of it.
    bool stepDone() {
        const bool ok = sqlite3_step(s_) == SQLITE_DONE;
        if (!ok) spoilTransaction();
        return ok;
    }
    // A row; false at the end and on a failure (which spoils a transaction too).
    bool nextRow() {
        const int rc = sqlite3_step(s_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) spoilTransaction();
        return rc == SQLITE_ROW;
    }
    int integer(int col) const { return sqlite3_column_int(s_, col); }
    // An SQL NULL becomes nullopt, while an empty text stays an empty string. The byte count is
    // asked for after the text, because fetching the text may convert the value and change its
    // length.
    std::optional<std::string> text(int col) const {
        auto p = sqlite3_column_text(s_, col);
        if (!p) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(s_, col)));
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

std::shared_ptr<TROrderInfo> dealOrderInfo(const Statement& s) {
    auto o = std::make_shared<TROrderInfo>();
    o->ID = s.integer(0);
    o->inventory_id = s.integer(1);
    o->user_id = s.text(2);
    o->inventory_name = s.text(3);
    o->depart_city = s.text(4);
    o->dest_city = s.text(5);
    o->go_date = s.text(6);
    o->is_preinstall = s.integer(7) != 0;
    o->syn_status = s.integer(8);
    o->last_syn_date = s.text(9);
    o->deDesencrytion();
    return o;
}

std::shared_ptr<TRTaskInfo> dealTaskInfo(const Statement& s) {
    auto t = std::make_shared<TRTaskInfo>();
    t->ID = s.integer(0);
    t->inventory_id = s.integer(1);
    t->plan_id = s.integer(2);
    t->plan_name = s.text(3);
    t->items = s.integer(4);
    t->deDesencrytion();
    return t;
}

std::shared_ptr<TRThingInfo> dealThingInfo(const Statement& s) {
    auto t = std::make_shared<TRThingInfo>();
    t->ID = s.integer(0);
    t->plan_id = s.integer(1);
    t->item_name = s.text(2);
    t->remind_status = s.integer(3) != 0;
    t->remind_date = s.text(4);
    t->before_date = s.text(5);
    t->finish_status = s.integer(6) != 0;
    t->deDesencrytion();
    return t;
}

// Every row of a SELECT with its values bound, through the reader.
template <class Reader>
auto query(const std::string& sql, const std::vector<std::string>& textArgs, const std::vector<int>& intArgs,
           Reader read) {
    // The element type follows from what the reader returns, so one loop serves all three kinds of
    // row. Text values fill the first placeholders and integers the later ones. A failure gives an
    // empty or shortened list, which outside a transaction looks the same as few rows.
    std::vector<decltype(read(std::declval<const Statement&>()))> out;
    Connection c;
    Statement s(c, sql);
    if (!s) return out;
    int i = 1;
    for (const auto& t : textArgs) s.bind(i++, t);
    for (int v : intArgs) s.bind(i++, v);
    while (s.nextRow()) out.push_back(read(s));
    return out;
}

} // namespace

std::filesystem::path TRSQLiteOperate::filePath() { return foundation::Sandbox::documents() / "travelDB.sqlite"; }

std::string TRSQLiteOperate::tableName(int table) {
    switch (table) {
    case kTableTask: return "TableTask";
    case kTableThing: return "TableThing";
    default: return "TableOrder";
    }
}

bool TRSQLiteOperate::initDataBase() {
    Connection c; // every open creates what is missing
    return static_cast<bool>(c);
}

bool TRSQLiteOperate::createDataBase() { return initDataBase(); }

// A statement that cannot be prepared or run spoils the transaction; the others are still tried,
// but all of them are rolled back at the end.
bool TRSQLiteOperate::createTable(const std::vector<std::string>& statements) {
    return inTransaction([&] {
        Connection c;
        for (const auto& sql : statements) {
            Statement s(c, sql);
            if (s) s.stepDone();
        }
    });
}

bool TRSQLiteOperate::prepare(const std::function<void()>& seed, bool markerGone) {
    // The seeded mark is the file's user version, set by the transaction that stores the
    // presets: a kill before its end leaves neither, and the next visit seeds again.
    return inTransaction([&] {
        Connection c;
        Statement version(c, "PRAGMA user_version");
        if (!version || !version.nextRow()) return spoilTransaction();
        // A set mark ends the work here unless markerGone asks for a second look, and even then
        // seed runs only when neither preset is found. A failed look-up also returns an empty
        // list, so seed runs, but the transaction is already spoiled and nothing it wrote is kept.
        if (version.integer(0) != 0 && !markerGone) return;
        // A store from before the mark whose presets are there is only marked.
        if (inquireOrderTablePre().empty()) seed();
        Statement mark(c, "PRAGMA user_version = 1");
        if (mark) mark.stepDone();
    });
}

// Unlike the two inserts below, a failed row does not stop the loop. Outside a transaction the
// other rows stay stored although the result is false.
bool TRSQLiteOperate::addTableOrderItem(const Orders& orders) {
    Connection c;
    Statement s(c, "INSERT INTO TableOrder(inventory_id,user_id,inventory_name,depart_city,dest_city,go_date,"
                   "is_preinstall,syn_status,last_syn_date) VALUES(?,?,?,?,?,?,?,?,?)");
    if (!s) return false;
    bool all = true;
    for (const auto& order : orders) {
        if (!order) continue;
        auto e = order->copy();
        e->enDesencrytion();
        s.restart();
        s.bind(1, e->inventory_id);
        s.bind(2, std::string("111"));
        s.bind(3, e->inventory_name);
        s.bind(4, e->depart_city);
        s.bind(5, e->dest_city);
        s.bind(6, e->go_date);
        s.bind(7, e->is_preinstall ? 1 : 0);
        s.bind(8, e->syn_status);
        s.bind(9, e->last_syn_date);
        // A list that cannot be stored keeps its id; the next one is still tried.
        if (s.stepDone()) order->ID = static_cast<int>(sqlite3_last_insert_rowid(c.get()));
        else all = false;
    }
    return all;
}

bool TRSQLiteOperate::addTableTaskItem(const Tasks& tasks) {
    Connection c;
    Statement s(c, "INSERT INTO TableTask(inventory_id,plan_id,plan_name,items) VALUES(?,?,?,?)");
    if (!s) return false;
    for (const auto& task : tasks) {
        if (!task) continue;
        auto e = task->copy();
        e->enDesencrytion();
        s.restart();
        s.bind(1, e->inventory_id);
        s.bind(2, e->plan_id);
        s.bind(3, convertEmpty(e->plan_name));
        s.bind(4, e->items);
        if (!s.stepDone()) return false; // the rest stay unstored
        task->ID = static_cast<int>(sqlite3_last_insert_rowid(c.get()));
    }
    return true;
}

bool TRSQLiteOperate::addTableThingItem(const Things& things) {
    Connection c;
    Statement s(c, "INSERT INTO TableThing(plan_id,item_name,remind_date,remind_status,before_date,finish_status) "
                   "VALUES(?,?,?,?,?,?)");
    if (!s) return false;
    for (const auto& thing : things) {
        if (!thing) continue;
        auto e = thing->copy();
        e->enDesencrytion();
        s.restart();
        s.bind(1, e->plan_id);
        s.bind(2, convertEmpty(e->item_name));
        s.bind(3, convertEmpty(e->remind_date));
        s.bind(4, e->remind_status ? 1 : 0);
        s.bind(5, convertEmpty(e->before_date));
        s.bind(6, e->finish_status ? 1 : 0);
        if (!s.stepDone()) return false;
        thing->ID = static_cast<int>(sqlite3_last_insert_rowid(c.get()));
    }
    return true;
}

// Finds the order by inventory_id, not by its row ID. An update that matches no row still ends in
// SQLITE_DONE, so true means that the statement ran, not that a row changed.
bool TRSQLiteOperate::uploadTableItem(const TROrderInfo& order) {
    auto e = order.copy();
    e->enDesencrytion();
    Connection c;
    Statement s(c, "UPDATE TableOrder SET inventory_name = ?,depart_city = ?,dest_city = ?,go_date = ?,syn_status = "
                   "?,is_preinstall=?,last_syn_date=? WHERE inventory_id = ?");
    if (!s) return false;
    s.bind(1, e->inventory_name);
    s.bind(2, e->depart_city);
    s.bind(3, e->dest_city);
    s.bind(4, e->go_date);
    s.bind(5, e->syn_status);
    s.bind(6, e->is_preinstall ? 1 : 0);
    s.bind(7, e->last_syn_date);
    s.bind(8, e->inventory_id);
    return s.stepDone();
}

bool TRSQLiteOperate::uploadTableItem(const TRTaskInfo& task) {
    auto e = task.copy();
    e->enDesencrytion();
    Connection c;
    Statement s(c, "UPDATE TableTask SET plan_name = ? WHERE plan_id = ?");
    if (!s) return false;
    s.bind(1, convertEmpty(e->plan_name));
    s.bind(2, e->plan_id);
    return s.stepDone();
}

// The thing is found by its row ID, so it must have been read from the table or stored first. Its
// plan_id is not written, so this cannot move it to another task.
bool TRSQLiteOperate::uploadTableItem(const TRThingInfo& thing) {
    auto e = thing.copy();
    e->enDesencrytion();
    Connection c;
    Statement s(c, "UPDATE TableThing SET item_name = ?,remind_date = ?,remind_status = ?,before_date = "
                   "?,finish_status = ? WHERE ID = ?");
    if (!s) return false;
    s.bind(1, convertEmpty(e->item_name));
    s.bind(2, convertEmpty(e->remind_date));
    s.bind(3, e->remind_status ? 1 : 0);
    s.bind(4, convertEmpty(e->before_date));
    s.bind(5, e->finish_status ? 1 : 0);
    s.bind(6, e->ID);
    return s.stepDone();
}

// Three values give IN (?,?,?). Names cannot be bound, so the table and column are joined into the
// text. Only this table is touched: the tasks of a deleted order stay until a call of their own
// removes them.
bool TRSQLiteOperate::deleteTable(int table, const std::string& column, const std::vector<int>& values) {
    if (values.empty()) return true;
    std::string marks;
    for (std::size_t i = 0; i < values.size(); ++i) marks += i ? ",?" : "?";
    Connection c;
    Statement s(c, "DELETE FROM " + tableName(table) + " WHERE " + column + " IN (" + marks + ")");
    if (!s) return false;
    for (std::size_t i = 0; i < values.size(); ++i) s.bind(static_cast<int>(i + 1), values[i]);
    return s.stepDone();
}

bool TRSQLiteOperate::deleteAllTable(int table) { return executeSQL("DELETE FROM " + tableName(table)); }

TRSQLiteOperate::Orders TRSQLiteOperate::inquireOrderTable() {
    return query("SELECT * FROM TableOrder", {}, {}, dealOrderInfo);
}

// A preset is recognised by the text in last_syn_date, not by is_preinstall.
TRSQLiteOperate::Orders TRSQLiteOperate::inquireOrderTablePre() {
    return query("SELECT * FROM TableOrder where last_syn_date=? or last_syn_date=?", {"inner", "outter"}, {},
                 dealOrderInfo);
}

TRSQLiteOperate::Rows TRSQLiteOperate::inquireTable(int table) {
    Rows rows;
    const std::string sql = "SELECT * FROM " + tableName(table);
    if (table == kTableTask) rows.tasks = query(sql, {}, {}, dealTaskInfo);
    else if (table == kTableThing) rows.things = query(sql, {}, {}, dealThingInfo);
    else rows.orders = query(sql, {}, {}, dealOrderInfo);
    return rows;
}

// The id is the row's own key, not inventory_id or plan_id. No match and a failed read both give
// an empty Record.
TRSQLiteOperate::Record TRSQLiteOperate::inquireTable(int table, int rowId) {
    const std::string sql = "SELECT * FROM " + tableName(table) + " where id=?";
    if (table == kTableTask) {
        auto rows = query(sql, {}, {rowId}, dealTaskInfo);
        if (!rows.empty()) return rows.back();
    } else if (table == kTableThing) {
        auto rows = query(sql, {}, {rowId}, dealThingInfo);
        if (!rows.empty()) return rows.back();
    } else {
        auto rows = query(sql, {}, {rowId}, dealOrderInfo);
        if (!rows.empty()) return rows.back();
    }
    return {};
}

TRSQLiteOperate::Tasks TRSQLiteOperate::inquireTableTask(int inventoryId) {
    return query("SELECT * FROM TableTask where inventory_id=?", {}, {inventoryId}, dealTaskInfo);
}

TRSQLiteOperate::Things TRSQLiteOperate::inquireTableThing(int planId) {
    return query("SELECT * FROM TableThing where plan_id=?", {}, {planId}, dealThingInfo);
}

// nullopt means that the read failed, an empty list that no unfinished thing has a reminder.
// nextRow returns false for both the end and an error, so the loop steps by hand and keeps the
// last code to tell them apart.
std::optional<TRSQLiteOperate::Things> TRSQLiteOperate::inquireRemindedThings() {
    Connection c;
    Statement s(c, "SELECT * FROM TableThing WHERE remind_status=1 AND finish_status=0");
    if (!s) return std::nullopt;
    Things out;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) out.push_back(dealThingInfo(s));
    if (rc != SQLITE_DONE) return std::nullopt;
    return out;
}

// Runs one statement only: SQLite compiles the first in the text and ignores the rest. A SELECT
// that finds a row gives false, as its first step is not SQLITE_DONE.
bool TRSQLiteOperate::executeSQL(const std::string& sql) {
    Connection c;
    Statement s(c, sql);
    return s && s.stepDone();
}

// A missing text and the word null in any letter case become empty: "Null" gives an empty string,
// while "Nullable" comes back unchanged.
std::string TRSQLiteOperate::convertEmpty(const std::optional<std::string>& text) {
    if (!text) return "";
    std::string lower;
    for (char ch : *text) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return lower == "null" ? "" : *text;
}

// Walks up from the candidate past the ids in taken and those a row already holds. With candidate
// 17, taken holding 17 and a row holding 18, it gives 19. Call it inside inTransaction; outside,
// another connection could store the same id before the caller does.
int TRSQLiteOperate::unusedId(int table, int candidate, const std::set<int>& taken) {
    const bool tasks = table == kTableTask;
    const std::string sql = tasks ? "SELECT 1 FROM TableTask WHERE plan_id=? LIMIT 1"
                                  : "SELECT 1 FROM TableOrder WHERE inventory_id=? LIMIT 1";
    Connection c;
    Statement s(c, sql);
    for (int id = candidate;; ++id) {
        if (taken.count(id)) continue;
        if (!s) return id;
        // A statement that has returned a row refuses new bindings until it is reset.
        sqlite3_reset(s.get());
        s.bind(1, id);
        if (!s.nextRow()) return id;
    }
}

// A nested call joins the running transaction and leaves the commit to the outermost one; its
// result is false if anything has failed so far, even before it began.
bool TRSQLiteOperate::inTransaction(const std::function<void()>& work) {
    if (tTransaction) {
        work();
        return !tTransactionFailed;
    }
    Connection c;
    if (!c) return false;
    // IMMEDIATE takes the write lock at once, so ids chosen inside stay free until commit.
    if (sqlite3_exec(c.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    tTransaction = c.get();
    tTransactionFailed = false;
    work();
    tTransaction = nullptr;
    const bool failed = tTransactionFailed;
    tTransactionFailed = false;
    // COMMIT can fail too, for instance on a busy file, and may leave the transaction open, so
    // that case also goes on to the ROLLBACK.
    if (!failed && sqlite3_exec(c.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(c.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}
