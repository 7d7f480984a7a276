#pragma once

#include <cstdint>
#include <string>

#include <tsl/ordered_map.h>

#include "backend/zavod.h"
#include "engine/Statics.h"
#include "engine/Task.h"

namespace qm {

// A board's name in the game ("map_general", "COUNT_BATTLE", …); zavod_rank_table maps it
// to the backend's table code.
using leaderboard_key = std::string;
// One record of a board: "RotationCount", "RecordId" (the nickname it is shown under),
// "Score" and "ExtraData", and "Rank" in the player's own record; every value a text.
using leaderboard_row = TextMap;
// A top list: rank (1 for the leader) -> that record without "Rank", in the backend's order.
using leaderboard_top = tsl::ordered_map<int, leaderboard_row>;

}  // namespace qm

// The game's leaderboard requests: posting scores (with a per-run cache that sends a board
// only a score above the last one it took), reading a board's top list and the player's own
// record, removing the player's records from every board, and one diagnostic read. The
// backend keeps one record per board and account; the record id is the account's nickname
// and only names the record on screen. Every request follows zavod::Call; a failure is a
// value (false, an empty list or record) and a debug line, never an exception.
namespace qm::zavod_rank {

// Board -> the score last posted to it with success in this run, for the account named by
// postedOpenId. A post under another account starts from an empty cache; a removal of the
// player's records forgets the boards it cleared.
inline tsl::ordered_map<std::string, int32_t> postedScores;
inline std::string postedOpenId;
// Set while a top-list request is in flight: other top-list and own-record reads answer
// empty at once instead of sending.
inline bool isProcessTotal = false;
inline const engine::StartValues startValues{postedScores, postedOpenId, isProcessTotal};

// Posts `score` to board `key` unless it is 0 or less or not above the cached score of the
// board; completes when the backend answered (or at once when skipped). An unknown key fails
// the step with std::out_of_range before anything is sent.
engine::Task<void> Post(leaderboard_key key, int32_t score, std::string extraData);
// Sends `score` to board `type` under the current nickname; true when the backend stored
// it (the cache then holds it), false otherwise.
engine::Task<bool> Process_post(leaderboard_key type, int32_t score, std::string extraData);

// The six counter posts of the player statistics, each with extra data "".
engine::Task<void> Post_sink_gem();
engine::Task<void> Post_sink_diamond();
engine::Task<void> Post_watch_ad();
engine::Task<void> Post_purchase();
engine::Task<void> Post_battle();
engine::Task<void> Post_openbox();

// The first `maxCount` records of board `type`; empty on failure, on an answer it cannot
// read, and at once (nothing sent) while another top-list read is in flight. With the
// developer console's rank test on, the test flavour's table of the board is read.
engine::Task<leaderboard_top> GetRank_total(leaderboard_key type, int maxCount);
// The player's own record of board `type` (with "Rank"); empty on failure and at once while
// a top-list read is in flight.
engine::Task<leaderboard_row> GetRank_personal(leaderboard_key type);

// Deletes the player's record `nickname` from every board of the running flavour, one after
// another in table order; a failed delete does not stop the walk. Each board whose delete
// succeeded leaves the posted-score cache, so its next post is sent.
engine::Task<void> RemoveRecords(std::string nickname);
// Deletes one record; true when the backend confirmed it.
engine::Task<bool> Remove_record(std::string tableCode, std::string recordId);
// Reads one record for the developer console and only logs a failure.
engine::Task<void> Check_data(std::string tableCode, std::string recordId);

// The text of a backend score: whole numbers as plain decimal digits ("42"), anything else
// in its shortest exact form ("12.5").
std::string ScoreText(double score);

}  // namespace qm::zavod_rank
