// Write latency of the key-value store (engine::KeyValueStore::Set) next to a raw SQLite
// loop with the same settings (WAL, synchronous=FULL, one autocommit upsert per write), in
// one run, on fresh databases in a temporary folder:
//
//   build/default/bench/kv_bench [writes] [folder]
//
// Prints the median, the 99th percentile and the mean of single writes in microseconds.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Timings.h"
#include "engine/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using bench::Clock;
using bench::Micros;
using bench::Stats;
using bench::Summarise;

// The store's own settings, repeated (src/engine/storage/KeyValueStore.cpp).
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";
// With 40 keys in rotation, the first 40 writes to an empty table insert and the later ones take
// the update branch.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// A game-like load: 40 keys written over and over, packed values of 100 to 2000 bytes.
struct Write {
    std::string key, value;
};
std::vector<Write> Workload(int count) {
    std::vector<Write> w;
    for (int i = 0; i < count; ++i) {
        // Sizes jump about instead of growing with i: writes 0, 1 and 2 get 100, 419 and 738
        // bytes.
        size_t size = 100 + static_cast<size_t>((i * 7919) % 1900);
        std::string value = "com#H4sIAAAAAAAA";
        while (value.size() < size) value += static_cast<char>('A' + (i + value.size()) % 26);
        // Write 40 comes back to key_0 with 1460 bytes where write 0 had 100, so an overwrite also
        // changes the row's size.
        w.push_back({"key_" + std::to_string(i % 40), value});
    }
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    // At least 10 writes; text that isn't a number reads as 0 and so becomes 10 too.
    int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const std::optional<std::string> folder = bench::RunFolder(argc > 2 ? argv[2] : nullptr, "kv_bench");
    if (!folder) return std::perror("mkdtemp"), 1;
    const std::string& root = *folder;
    std::filesystem::create_directories(root + "/store");
    std::filesystem::create_directories(root + "/raw");
    engine::SetLogEcho(true);
    // Built before any clock starts, and used by both loops so that they write the same rows in
    // the same order.
    const std::vector<Write> work = Workload(count);

    std::vector<double> store;
    {
        engine::KeyValueStore kv(root + "/store");
        for (const Write& w : work) {
            auto t0 = Clock::now();
            if (!kv.Set(w.key, w.value)) return 1;
            // The second clock reading is taken before push_back runs, so growing the vector isn't
            // counted.
            store.push_back(Micros(t0, Clock::now()));
        }
    }

    std::vector<double> raw;
    {
        sqlite3* db = nullptr;
        if (sqlite3_open((root + "/raw/prefs.sqlite").c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::fprintf(stderr, "raw sqlite: %s\n", sqlite3_errmsg(db)), 1;
        sqlite3_stmt* st = nullptr;
        // Prepared once outside the timing, so the raw figure covers binding, stepping and
        // resetting but no SQL parsing.
        sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        for (const Write& w : work) {
            auto t0 = Clock::now();
            // SQLITE_STATIC makes SQLite use the string's own bytes without a copy; they stay
            // valid because work outlives the statement.
            sqlite3_bind_text(st, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, w.value.data(), static_cast<int>(w.value.size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE)
                return std::fprintf(stderr, "raw sqlite: %s\n", sqlite3_errmsg(db)), 1;
            // A stepped statement refuses new bindings until it is reset, so the next write
            // depends on this.
            sqlite3_reset(st);
            raw.push_back(Micros(t0, Clock::now()));
        }
        // Must come before the close, which fails with SQLITE_BUSY while a statement is still
        // open.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // Summarise sorts its own copies. With 2000 writes the median is sorted element 1000 and p99
    // element 1979; with 10 writes p99 is simply the slowest.
    Stats a = Summarise(store), b = Summarise(raw);
    std::printf(
        "key-value write latency, %d writes (WAL, synchronous=FULL, one transaction each), folder %s\n",
        count, root.c_str());
    std::printf("  %-28s median %8.1f us   p99 %8.1f us   mean %8.1f us\n", "KeyValueStore::Set", a.median,
                a.p99, a.mean);
    std::printf("  %-28s median %8.1f us   p99 %8.1f us   mean %8.1f us\n", "raw SQLite upsert loop",
                b.median, b.p99, b.mean);
    // Only the temporary folder is deleted; one named on the command line keeps its databases.
    if (argc <= 2) std::filesystem::remove_all(root);
    return 0;
}
