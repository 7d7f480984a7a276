#pragma once

#include "engine/Statics.h"
#include "engine/Task.h"

// The start-up load chain of the player data, and the three battle-input switches kept in
// the player statistics. Each group is taken once from a value of an earlier version in the
// key-value store when one is there (then queued and the old key deleted), else by the load
// order of userData_transfer; defaults fill a group only when its cloud copy is known to be
// absent. When the cloud stays unreachable the chain stops and shows the internet-required
// message instead of playing on defaults that would later overwrite the cloud copy.
namespace qm::userData_ingame {

// Times a group's load is tried, and the real seconds between two tries.
inline constexpr int kLoadTries = 3;
inline constexpr double kLoadRetryPause = 2.0;

// True after a load that stopped because the cloud could not be read.
inline bool loadFailed = false;
inline const engine::StartValues startValues{loadFailed};

// The whole chain, in its fixed order; completes when every group is loaded or the chain
// stopped (loadFailed).
engine::Task<void> Load();
engine::Task<void> Load_resources();
// The statistics step, run by userData_playerStats::Load.
engine::Task<void> Load_player_stats();
engine::Task<void> Load_player_decks();
engine::Task<void> Load_player_enhance();
engine::Task<void> Load_myItems();
engine::Task<void> Load_myItems_temp();
engine::Task<void> Load_timeStamps();
engine::Task<void> Load_quest();
engine::Task<void> Load_tutorial();

// Battle-input switches: true when the stored statistic is 1; writing stores 1 or 0 (adding
// the key when missing). Neither saves.
bool isBackToBase();
void isBackToBase(bool on);
bool isSelectionMulti();
void isSelectionMulti(bool on);
bool isMoveShortTouch();
void isMoveShortTouch(bool on);

// Forgets the time stamps: deletes the key-value keys "data_ingame" and "data_time_stamps" of
// an earlier version and empties the stamp store in memory. Saves nothing; nothing in the
// game calls it.
void Reset();

}  // namespace qm::userData_ingame
