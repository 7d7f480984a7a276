/*
 * Decides whether a database file is damaged and moves such a file out of the way. QuickCheck
 * turns SQLite's own verdict into a result code, which MoveAsideIfDamaged can then judge like any
 * code from a failed open.
 */
#include "engine/storage/SqliteFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>

#include "engine/Log.h"

namespace engine::SqliteFile {
namespace {

bool FileExists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

int QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        // A sound database gives the single row "ok". Other text or no row becomes SQLITE_CORRUPT,
        // while an error from the step, such as a busy file, passes through unchanged.
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            rc = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok" ? SQLITE_OK
                                                                                        : SQLITE_CORRUPT;
    }
    sqlite3_finalize(check);
    return rc;
}

bool MoveAsideIfDamaged(int resultCode, const std::string& path, std::string_view owner) {
    // The low byte holds the primary code: SQLITE_CORRUPT_INDEX, 779, is 3 * 256 + 11 and gives
    // 11, SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    if ((primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT) || !FileExists(path)) return false;
    std::string target = path + ".broken";
    for (int n = 2; FileExists(target); ++n) target = path + ".broken-" + std::to_string(n);
    // SQLite finds the side files by the database's name, so they must follow it; a log left
    // behind would lie beside the new store.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string from = path + suffix;
        if (FileExists(from) && std::rename(from.c_str(), (target + suffix).c_str()) != 0)
            std::remove(from.c_str());
    }
    LogError(std::string(owner) + ": " + path + " is not a readable database; moved it to " + target +
             " and started an empty store");
    return true;
}

}  // namespace engine::SqliteFile
