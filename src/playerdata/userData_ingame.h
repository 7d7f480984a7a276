#pragma once

#include <string>
#include <vector>

#include "engine/Statics.h"
#include "engine/Task.h"

// The start-up load chain of the player data, and the three battle-input switches kept in
// the player statistics. Each group is taken once from a value of an earlier version in the
// key-value store when one is there (then queued and the old key deleted), else by the load
// order of userData_transfer; defaults fill a group only when its copy is known to be absent,
// and a loaded record is laid over the defaults, so a key it lacks keeps its default.
//
// The chain stops, with userData::loadState Failed and a message on screen, when a group
// cannot be read: the internet-required message while the cloud stays unreachable, the
// unreadable-data message when a group file cannot be opened. A damaged copy (a group file,
// a cloud copy or an old value of the store) is kept: the group takes the cloud copy or starts
// anew, the player is told so, and only once the notice is closed does the load move a
// damaged group file aside (kept as "<file>.broken"), empty a damaged cloud copy (kept under
// "<key>_damaged", or the next free such name) and complete; until then nothing is written,
// and a game closed before meets the same damage and tells it again.
namespace qm::userData_ingame {

// Times a group's load is tried, and the real seconds between two tries.
inline constexpr int kLoadTries = 3;
inline constexpr double kLoadRetryPause = 2.0;

// Texts of the notice about damaged copies: its title, and its text when every damaged group
// was taken from the cloud copy, or when at least one of them starts anew.
inline constexpr int kTextDamagedTitle = 9200;
inline constexpr int kTextDamagedFromCloud = 9201;
inline constexpr int kTextDamagedAnew = 9202;

// A group whose stored copy the last load found damaged.
struct Damage {
    std::string key;
    bool recovered = false;  // the group holds another copy that could be read; else it starts anew
    bool file = false;       // the group file was damaged (an old value of the store is set aside at once)
    bool cloud = false;      // the cloud copy was damaged (and is kept aside in the cloud)
};
// The damaged groups of the last load, in load order.
inline std::vector<Damage> damaged;
inline const engine::StartValues startValues{damaged};

// The whole chain, in its fixed order; completes when every group is loaded (and the player
// has acknowledged any damage) or the chain stopped. userData::loadState tells which.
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
