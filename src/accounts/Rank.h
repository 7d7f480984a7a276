#pragma once

#include <string>
#include <vector>

#include "engine/Statics.h"
#include "engine/Task.h"

// The four leaderboards the game shows, one per battle mode, and what keeps their device
// caches (Rank_total, Rank_personal) fresh: the guarded full refresh, the three-hour
// cool-down between automatic refreshes, measured from the time stamp "rank_last_retrieve",
// and the re-post and re-read after a rename. Main thread only; nothing is instantiated.
namespace qm::Rank {

// The boards in the order every loop over boards follows.
inline const std::vector<std::string> rank_names = {"map_general", "map_infinite", "map_tiny", "map_boss"};
// Seconds between two automatic refreshes.
inline constexpr int cooltime = 10800;
// True while SyncData runs.
inline bool isSyncing = false;
// The board the leaderboard window shows.
inline std::string selected_rank_type = "map_general";
inline const engine::StartValues startValues{isSyncing, selected_rank_type};

// The full refresh: the top lists, then the own records (each saved), then the stamp set to
// the trusted now. Returns at once, doing nothing, while another refresh runs.
engine::Task<void> SyncData();
// Writes both caches to the key-value store, top lists first.
void Save();
// Starts loading both caches (top lists first) without waiting for them.
void Load();
// Whether the caches hold the board on show.
bool isData_total();
bool isData_personal();

// The cool-down test: true once at least `cooltime` seconds of trusted time have passed since the
// stamp "rank_last_retrieve"; a missing or unreadable stamp counts as set 100 hours ago.
engine::Task<bool> isRefreshDue();
// Sets the stamp "rank_last_retrieve" to the trusted now (saved with the time stamps).
engine::Task<void> Stamp_retrieve();

// What a rename runs once the new nickname is set: posts every board the player has a score
// on (the four battle boards, the six counter boards and the request counter), one after
// another, then reads both caches again and saves them. Completes when all is done.
engine::Task<void> Sync_afterRename();

}  // namespace qm::Rank
