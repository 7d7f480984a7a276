#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A small handle on one SQLite database file for the stand-in services. Every statement is
// prepared and takes its values through bound parameters; no value is ever pasted into SQL
// text. The file uses write-ahead logging; a Transaction makes a group of statements one
// committed change (or none). Failures throw SqliteError with SQLite's message.
namespace services {

class SqliteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SqliteDb {
  public:
    // What opening does with a file that is no database or one with damaged pages: fail, or
    // move it aside (as the key-value store does, engine/storage/SqliteFile.h) and start an
    // empty file, logged under `owner`.
    enum class OnDamage { Fail, MoveAside };

    // Opens or creates the file (its folder must exist); throws SqliteError.
    explicit SqliteDb(const std::string& path, OnDamage onDamage = OnDamage::Fail,
                      std::string_view owner = {});
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs fixed SQL without parameters (schema, pragmas).
    void Exec(const char* sql);

    class Statement {
      public:
        Statement(SqliteDb& db, std::string_view sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& Bind(int index, int64_t value);
        Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
        Statement& Bind(int index, double value);
        Statement& Bind(int index, std::string_view value);
        Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
        Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
        Statement& BindNull(int index);
        // Binds the arguments to the parameters 1, 2, … in order.
        template <class... Args>
        Statement& BindAll(const Args&... args) {
            int i = 1;
            (Bind(i++, args), ...);
            return *this;
        }

        // Steps once; answers true while a row is there.
        bool Step();
        // Steps to the end (for statements without rows).
        void Run();

        bool IsNull(int column) const;
        int64_t Int(int column) const;
        double Real(int column) const;
        std::string Text(int column) const;

      private:
        SqliteDb& db_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    // Runs one statement with the given parameters.
    template <class... Args>
    void Run(std::string_view sql, const Args&... args) {
        Statement s(*this, sql);
        s.BindAll(args...);
        s.Run();
    }

    // A transaction that nests: the outermost one commits to the file, an inner one folds
    // into its outer one. Rolls back on destruction unless committed.
    class Transaction {
      public:
        explicit Transaction(SqliteDb& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

      private:
        SqliteDb& db_;
        bool done_ = false;
    };

    int64_t LastInsertId() const;
    int Changes() const;  // rows changed by the last statement
    const std::string& path() const { return path_; }

  private:
    // Opens the file with the settings above, and checks its pages when `check` is set; an
    // SQLite result code, with the message in `msg` (the handle closed) on a failure.
    int Open(bool check, std::string& msg);
    [[noreturn]] void Fail(std::string_view what) const;

    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace services
