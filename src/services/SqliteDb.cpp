/*
 * Wraps one SQLite connection, its prepared statements and its nested transactions in objects that
 * release their handles on destruction. A Statement or Transaction keeps a reference to its
 * SqliteDb, so it must be destroyed first. Errors become exceptions, except in the rollback of a
 * destructor, which logs.
 */
#include "services/SqliteDb.h"

#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/storage/SqliteFile.h"

namespace services {

SqliteDb::SqliteDb(const std::string& path, OnDamage onDamage, std::string_view owner) : path_(path) {
    const bool check = onDamage == OnDamage::MoveAside;
    std::string msg;
    // Open leaves db_ null on failure, so a second attempt starts afresh. It runs only if the
    // damaged file was moved away; other errors, such as a missing folder, go straight to the
    // throw.
    int rc = Open(check, msg);
    if (rc != SQLITE_OK && check && engine::SqliteFile::MoveAsideIfDamaged(rc, path_, owner))
        rc = Open(check, msg);
    if (rc != SQLITE_OK) throw SqliteError("cannot open '" + path + "': " + msg);
}

int SqliteDb::Open(bool check, std::string& msg) {
    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use it at once.
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 2000);
        // SQLite keeps foreign_keys per connection, so it has to be set at each open.
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON",
                          nullptr, nullptr, nullptr);
    }
    // A damaged page shows here rather than in the middle of a request.
    if (rc == SQLITE_OK && check) rc = engine::SqliteFile::QuickCheck(db_);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle and must be copied before the close. SQLite can hand
        // back a handle even when opening failed.
        msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (msg.empty() || msg == "not an error") msg = sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return rc;
}

SqliteDb::~SqliteDb() {
    sqlite3_close_v2(db_);
}

void SqliteDb::Fail(std::string_view what) const {
    throw SqliteError(std::string(what) + " (" + path_ + "): " + sqlite3_errmsg(db_));
}

void SqliteDb::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // Copied before sqlite3_free releases SQLite's buffer.
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw SqliteError("SQL failed (" + path_ + "): " + msg);
    }
}

int64_t SqliteDb::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}
int SqliteDb::Changes() const {
    return sqlite3_changes(db_);
}

SqliteDb::Statement::Statement(SqliteDb& db, std::string_view sql) : db_(db) {
    // The length is passed, so the view needs no terminating zero. Only the first statement in the
    // text is compiled.
    if (sqlite3_prepare_v2(db.db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        db.Fail("cannot prepare a statement");
}

SqliteDb::Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

SqliteDb::Statement& SqliteDb::Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.Fail("cannot bind");
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) db_.Fail("cannot bind");
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before Step.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        db_.Fail("cannot bind");
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) db_.Fail("cannot bind");
    return *this;
}

bool SqliteDb::Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.Fail("statement failed");
}

void SqliteDb::Statement::Run() {
    while (Step()) {
    }
}

bool SqliteDb::Statement::IsNull(int column) const {
    // Ask this before reading the column as another type, since a conversion can change the
    // reported type. Columns count from 0, parameters from 1.
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
int64_t SqliteDb::Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}
double SqliteDb::Statement::Real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteDb::Statement::Text(int column) const {
    const unsigned char* p = sqlite3_column_text(stmt_, column);
    if (!p) return {};
    // The byte count is read after the text call, so it measures the UTF-8 form, and embedded
    // zeros survive.
    return std::string(reinterpret_cast<const char*>(p),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

SqliteDb::Transaction::Transaction(SqliteDb& db) : db_(db) {
    // Nested savepoints may share the name: SQLite matches the most recent one.
    db_.Exec("SAVEPOINT tx");
}

SqliteDb::Transaction::~Transaction() {
    if (done_) return;
    char* err = nullptr;
    // ROLLBACK TO undoes the changes but keeps the savepoint open, hence the RELEASE.
    if (sqlite3_exec(db_.db_, "ROLLBACK TO tx; RELEASE tx", nullptr, nullptr, &err) != SQLITE_OK) {
        engine::LogError(std::string("Rollback failed (") + db_.path_ +
                         "): " + (err ? err : "unknown error"));
        sqlite3_free(err);
    }
}

void SqliteDb::Transaction::Commit() {
    db_.Exec("RELEASE tx");
    // Set only after success, so a RELEASE that throws is still rolled back.
    done_ = true;
}

}  // namespace services
