#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "accounts/zavod_rank.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The device cache of the leaderboards' top lists: board -> rank -> record, kept in the
// key-value store under "rank_data_total". Filled from the backend one board at a time; a
// board whose read failed holds an empty list, which is cached like any other.
namespace qm::Rank_total {

inline constexpr const char* kStoreKey = "rank_data_total";
inline constexpr const char* kTag = "dic_string_dic_int_dic_string_string";
// Rows asked for per board.
inline constexpr int maxCount = 20;
inline tsl::ordered_map<std::string, leaderboard_top> data;
inline const engine::StartValues startValues{data};

// Brings the stored cache into memory; with nothing (or nothing readable) stored, fetches and
// saves; with fewer than four boards stored, fetches, saves and sets the refresh stamp.
engine::Task<void> Load();
// Writes the cache under "rank_data_total", replacing what was stored.
void Save();
// Fetches every board, then saves.
engine::Task<void> Sync_data();
// Clears the cache, then reads every board in order, one request at a time; saves nothing.
engine::Task<void> GetDatasAll_fromZavod();
// Reads the top rows of one board and puts them under it, replacing what was there.
engine::Task<void> GetData_fromZavod(std::string type);

}  // namespace qm::Rank_total
