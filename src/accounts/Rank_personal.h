#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "accounts/zavod_rank.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The device cache of the player's own record on each leaderboard: board -> record (with
// "Rank"; empty when the read failed), kept in the key-value store under
// "rank_data_personal". Its sync posts the player's general-map progress before it reads.
namespace qm::Rank_personal {

inline constexpr const char* kStoreKey = "rank_data_personal";
inline constexpr const char* kTag = "dic_string_dic_string_string";
inline tsl::ordered_map<std::string, leaderboard_row> data;
inline const engine::StartValues startValues{data};

// As Rank_total::Load, for the own records.
engine::Task<void> Load();
// Writes the cache under "rank_data_personal", replacing what was stored.
void Save();
// Starts the score posts, then reads every own record and saves.
engine::Task<void> Sync_data();
// Clears the cache, then reads every own record in order, one request at a time.
engine::Task<void> GetDatasAll_fromZavod();
// Reads the own record of one board and puts it under the board.
engine::Task<void> GetData_fromZavod(std::string type);
// Starts Post_score for every board and completes once all are started (not answered).
engine::Task<void> Post_scoresAll();
// Posts the player's own score of a board; only "map_general" is posted by the sync.
engine::Task<void> Post_score(std::string type);
// The player's score on a battle board: the cleared stage id + 1 of a map (0 when none
// cleared), the infinite record in seconds for "map_infinite".
int Score_of(const std::string& type);
// The extra data posted with a score: "" for every board.
std::string getExtraData(const std::string& type);

}  // namespace qm::Rank_personal
