#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "services/SqliteDb.h"

// A player's data folder carried from one run of the game to the next: a test runs a start
// (in a process of its own, so the next begins with fresh state), takes its folder's files,
// and starts the game again on them through Fixture::files. And what the folder's stores
// hold, read from their databases beside the running game.
namespace qmtest {

// Every file of a data folder by path relative to it, the SQLite write-ahead logs with their
// databases (not their shared-memory files, which SQLite makes anew).
inline std::vector<std::pair<std::string, std::string>> FolderFiles(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> files;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().string().ends_with("-shm")) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.emplace_back(fs::relative(e.path(), dir).string(), text.str());
    }
    return files;
}

// Copies every file FolderFiles finds in `from` to the same place under `to`.
inline void CopyFolderFiles(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    for (auto& [rel, text] : FolderFiles(from)) {
        fs::path target = fs::path(to) / rel;
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
    }
}

// The cloud values of the account with `openId`, by key, as the backend stand-in in the data
// folder `dataDir` holds them.
inline std::map<std::string, std::string> CloudValues(const std::string& dataDir, const std::string& openId) {
    services::SqliteDb db(dataDir + "/backend.sqlite");
    services::SqliteDb::Statement s(
        db,
        "SELECT s.key, s.value FROM storage s JOIN accounts a ON a.id = s.account_id WHERE a.open_id = ?");
    s.BindAll(openId);
    std::map<std::string, std::string> out;
    while (s.Step()) out[s.Text(0)] = s.Text(1);
    return out;
}

// The keys the key-value store at `path` holds, in order.
inline std::vector<std::string> StoreKeys(const std::string& path) {
    services::SqliteDb db(path);
    services::SqliteDb::Statement s(db, "SELECT key FROM kv ORDER BY key");
    std::vector<std::string> keys;
    while (s.Step()) keys.push_back(s.Text(0));
    return keys;
}

}  // namespace qmtest
