#pragma once

#include <string>
#include <string_view>

struct sqlite3;

// Damaged SQLite files in the data folder. A file that SQLite cannot read as a database (no
// database at all, or one with damaged pages) is moved aside to the first free ".broken"
// name (then ".broken-2", ...) together with its log files, and its owner starts a fresh one
// in its place: the game starts, and the old bytes are kept for inspection. A locked or
// unreadable file is not damaged and is left where it is.
namespace engine::SqliteFile {

// SQLite's quick integrity check of an open database: SQLITE_OK, SQLITE_CORRUPT for
// damaged pages, or the code of the failure that stopped the check.
int QuickCheck(sqlite3* db);
// When `resultCode` (primary or extended), the answer of opening and checking the file at
// `path`, says the file is no database or a damaged one: moves it and its "-wal" and "-shm"
// files aside with an error line that names `owner`, the file and where it went, and answers
// true. Answers false, and leaves everything alone, for any other code or a missing file.
bool MoveAsideIfDamaged(int resultCode, const std::string& path, std::string_view owner);

}  // namespace engine::SqliteFile
