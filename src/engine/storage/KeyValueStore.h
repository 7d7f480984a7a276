#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The persistent key-value store of text values ("prefs.sqlite" in the data folder): one
// SQLite table in write-ahead-log mode, each change its own committed transaction with full
// sync, so a value that Set has answered true for survives a crash or a power cut, and a
// crash in the middle of a write leaves the old value. Keys and values are byte strings
// (UTF-8 text), compared exactly.
//
// A file that is not a readable database is moved aside ("prefs.sqlite.broken", then
// ".broken-2"...) with an error line, and a fresh store is made: the game starts, and the
// old bytes are kept for inspection. Failures of single calls are logged with the key name
// (never the value) and answered as false or nothing. Main thread only.
namespace engine {

class KeyValueStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens or makes the store in `folder` (which must exist); throws std::runtime_error
    // when no database can be made there at all.
    explicit KeyValueStore(const std::string& folder);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The value under the key, or nothing when the store lacks it.
    std::optional<std::string> Get(std::string_view key) const;
    // The value under the key, or `fallback` when the store lacks it.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Whether the store holds the key (an empty value counts).
    bool Has(std::string_view key) const;
    // Stores the value under the key, replacing what it held; committed before it returns.
    bool Set(std::string_view key, std::string_view value);
    // Removes the key (true also when it was not there); committed before it returns.
    bool Delete(std::string_view key);
    // Removes every key in one transaction.
    bool DeleteAll();

    const std::string& path() const { return path_; }

  private:
    int OpenAt(std::string* error);  // an SQLite result code
    void Close();
    sqlite3_stmt* Prepare(const char* sql);
    bool Run(sqlite3_stmt* st, std::string_view key, const std::string_view* value, const char* what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
