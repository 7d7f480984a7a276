/*
 * Stores text values in one SQLite table through four statements prepared when the store opens and
 * reused until Close. The constructor opens the file, and if it proves damaged has it moved aside
 * and opens a new one. Set and Delete go through Run, and Has and GetString through Get. The
 * statements are shared state: each use resets its statement before stepping and again afterwards,
 * so none stays in the middle of a read or write.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "engine/Log.h"
#include "engine/storage/SqliteFile.h"

namespace engine {
namespace {

// The same settings open the store everywhere (the benchmark's raw loop repeats them).
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";

}  // namespace

KeyValueStore::KeyValueStore(const std::string& folder) : path_(folder + "/" + kFileName) {
    std::string error;
    int rc = OpenAt(&error);
    if (rc == SQLITE_OK) return;
    // Only a file that is no database (or a damaged one) is moved aside; a locked or
    // unreadable file is left alone.
    if (SqliteFile::MoveAsideIfDamaged(rc, path_, "key-value store") && OpenAt(&error) == SQLITE_OK) return;
    throw std::runtime_error("cannot open the key-value store " + path_ + ": " + error);
}

KeyValueStore::~KeyValueStore() {
    Close();
}

// Statements go first, because sqlite3_close refuses to close a connection that still has any.
// Finalizing null does nothing, and the pointers are cleared, so Close may be called at any stage
// of opening or twice.
void KeyValueStore::Close() {
    for (sqlite3_stmt** st : {&get_, &set_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused for long.
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        return nullptr;
    return st;
}

int KeyValueStore::OpenAt(std::string* error) {
    Close();
    // SQLite usually gives a handle even when the open fails, so the failure path below must still
    // close it. The file's content is not read yet; a file that is no database shows up in the
    // setup or the check.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        // Another connection's lock is waited for up to 2000 milliseconds before a call fails as
        // busy.
        sqlite3_busy_timeout(db_, 2000);
        rc = sqlite3_exec(db_, kSetup, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // A damaged page shows here rather than in the middle of play.
        rc = SqliteFile::QuickCheck(db_);
    }
    if (rc == SQLITE_OK) {
        get_ = Prepare("SELECT value FROM kv WHERE key = ?1");
        set_ = Prepare(
            "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
            "excluded.value");
        delete_ = Prepare("DELETE FROM kv WHERE key = ?1");
        deleteAll_ = Prepare("DELETE FROM kv");
        // SQLITE_ERROR is not one of the damage codes, so the constructor throws and leaves the
        // file in place.
        if (!get_ || !set_ || !delete_ || !deleteAll_) rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before Close.
        if (error) *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (error && error->empty()) *error = sqlite3_errstr(rc);
        Close();
        return rc;
    }
    return SQLITE_OK;
}

bool KeyValueStore::Run(sqlite3_stmt* st, std::string_view key, const std::string_view* value,
                        const char* what) const {
    // Binding to a statement that is still stepping fails, so it is reset first; a reset keeps the
    // old bindings, hence the separate clearing.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // SQLITE_STATIC makes no copy: the caller's bytes must stay in place until the step is over.
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) sqlite3_bind_text(st, 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // These statements return no rows, so SQLITE_DONE is the one good outcome. Deleting a key that
    // is not there ends the same way and answers true.
    if (rc != SQLITE_DONE) {
        LogError(std::string("key-value store: cannot ") + what + " '" + std::string(key) +
                 "': " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::optional<std::string> KeyValueStore::Get(std::string_view key) const {
    if (!db_) return std::nullopt;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(get_);
    std::optional<std::string> out;
    if (rc == SQLITE_ROW) {
        // SQLite gives a null pointer for an empty value, which must still come out as a present,
        // empty string. The bytes are copied now because the reset below ends the life of the
        // pointer.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(get_, 0));
        int n = sqlite3_column_bytes(get_, 0);
        out.emplace(p ? p : "", static_cast<size_t>(n));
    } else if (rc != SQLITE_DONE) {
        LogError("key-value store: cannot read '" + std::string(key) + "': " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(get_);
    return out;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> v = Get(key);
    // A failed read also gives the fallback, since Get answers nothing for it after logging.
    return v ? std::move(*v) : std::string(fallback);
}

bool KeyValueStore::Has(std::string_view key) const {
    return Get(key).has_value();
}

bool KeyValueStore::Set(std::string_view key, std::string_view value) {
    return db_ && Run(set_, key, &value, "write");
}

bool KeyValueStore::Delete(std::string_view key) {
    return db_ && Run(delete_, key, nullptr, "delete");
}

bool KeyValueStore::DeleteAll() {
    if (!db_) return false;
    // Run is not used because it binds a key, and this statement has no parameter.
    sqlite3_reset(deleteAll_);
    int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (rc != SQLITE_DONE) {
        LogError(std::string("key-value store: cannot delete every key: ") + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

}  // namespace engine
