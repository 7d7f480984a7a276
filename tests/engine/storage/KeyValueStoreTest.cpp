/*
 * Checks the key-value store on real SQLite files: values survive a reopen byte for byte, deletes
 * take one key or all, and a file that is no database is put aside. Leaving a scope closes a
 * store, and building another on the same folder gives a reopen or a second connection.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Asks through its own read-only connection, which works because SQLite records WAL mode in the
// database file. The text is copied before finalize frees it, and finalize comes before close,
// which refuses while a statement is open.
std::string JournalMode(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    std::string mode =
        sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mode;
}

TEST(KeyValueStore, KeepsValuesAcrossReopening) {
    qmtest::TempDir dir;
    // The explicit length 4 keeps the zero byte in "a\0b\xff"; without it the string would end
    // after "a".
    const std::pair<std::string, std::string> entries[] = {
        {"data_sys", "com#H4sIAAAAAAAA/w=="},
        {"empty", ""},
        {"'); DROP TABLE kv; --", "quotes ' and \" are data"},
        {"bytes", std::string("a\0b\xff", 4)},
        {"unicode ключ", "значение 値"},
    };
    {
        KeyValueStore kv(dir.path());
        for (const auto& [k, v] : entries) ASSERT_TRUE(kv.Set(k, v)) << k;
        ASSERT_TRUE(kv.Set("data_sys", "replaced"));
        EXPECT_FALSE(kv.Has("missing"));
        EXPECT_EQ(kv.Get("missing"), std::nullopt);
        EXPECT_EQ(kv.GetString("missing", "fallback"), "fallback");
    }
    KeyValueStore kv(dir.path());
    for (const auto& [k, v] : entries) {
        ASSERT_TRUE(kv.Has(k)) << k;
        // data_sys was set twice, so the later value is expected instead of the one in the table.
        EXPECT_EQ(*kv.Get(k), k == "data_sys" ? "replaced" : v) << k;
    }
    EXPECT_TRUE(kv.Has("empty")) << "an empty value is a value";
    EXPECT_FALSE(kv.Has("Data_sys")) << "keys compare exactly";
    EXPECT_EQ(JournalMode(kv.path()), "wal");
}

TEST(KeyValueStore, DeletesOneOrAll) {
    qmtest::TempDir dir;
    KeyValueStore kv(dir.path());
    for (const char* k : {"a", "b", "c"}) ASSERT_TRUE(kv.Set(k, k));
    EXPECT_TRUE(kv.Delete("b"));
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(kv.Delete("never there"));
    EXPECT_FALSE(kv.Has("b"));
    EXPECT_TRUE(kv.Has("a"));
    EXPECT_TRUE(kv.DeleteAll());
    EXPECT_FALSE(kv.Has("a"));
    EXPECT_FALSE(kv.Has("c"));
    ASSERT_TRUE(kv.Set("a", "again"));
    // The temporary store opens the same file while kv still has it open.
    EXPECT_EQ(*KeyValueStore(dir.path()).Get("a"), "again") << "a second connection sees committed writes";
}

TEST(KeyValueStore, MovesABrokenFileAsideAndStartsEmpty) {
    qmtest::TempDir dir;
    std::string path = dir.path() + "/" + KeyValueStore::kFileName;
    const std::string garbage = "this was never a database, but somebody's bytes all the same\n";
    // Written before the store is built, so opening is what meets the broken file.
    std::ofstream(path, std::ios::binary) << garbage;
    ClearLog();
    KeyValueStore kv(dir.path());
    EXPECT_TRUE(LogContains("moved it to " + path + ".broken"));
    EXPECT_FALSE(kv.Has("anything"));
    EXPECT_TRUE(kv.Set("k", "v"));
    EXPECT_EQ(ReadFile(path + ".broken"), garbage) << "the old bytes are kept";
}

}  // namespace
