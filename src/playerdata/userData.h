#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/DateTime.h"
#include "core/Value.h"
#include "core/prefs.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The player's data in memory for the life of the process, and the one entry point through
// which the rest of the game reads and changes it. Each kind of data is a container here,
// changed through the accessors below and written only when a caller invokes its save call;
// nothing is written when a value merely changes. Main thread only.
namespace qm::userData {

// A record of texts by text key, in the order the keys were added.
using TextRecord = tsl::ordered_map<std::string, std::string>;

// --- containers ---

// The device settings record: what belongs to this device rather than to the account.
// Empty until userData_sys::Load fills it; kept in the key-value store under "data_sys".
inline TextRecord data_sys;
// The activity log, oldest line first, each "yyMMddHHmm*text" (trusted UTC time); at most
// limit_log lines. Kept in the key-value store under "data_log" with the device settings.
inline std::vector<std::string> data_log;
inline constexpr size_t limit_log = 150;

// One item's stats: text key -> typed value (ints for ids, levels and slots, floats for
// stats, text for kinds). Readers take each value with its exact kind.
using ItemStats = Dict;
// An item store: category ("unit", "lifetower", "artifact", "totem", "part", "magicstone")
// -> item id or unique id -> the item's stats.
using ItemStore = tsl::ordered_map<std::string, tsl::ordered_map<int, ItemStats>>;
// Deck kind ("unit", "artifact", "totem") -> deck id 0..2 -> five slots (-1 = empty).
using DeckRecord = tsl::ordered_map<std::string, tsl::ordered_map<int, std::vector<int>>>;
using IntRecord = tsl::ordered_map<std::string, int>;

// The player statistics (save group "player_stats").
inline IntRecord data_player_stats;
// Completed tutorial topic ids in the order of completion (save group "tutorial_complete").
inline std::vector<int> completed_tutorial_topics;
// Research key -> level (save group "enhance").
inline IntRecord data_enhance;
// The decks (save group "decks").
inline DeckRecord data_decks;
// Owned items (save group "my_items") and items granted but not yet taken ("my_items_temp").
inline ItemStore data_myItems;
inline ItemStore data_myItems_temp;
// Stamp name -> "yyyyMMddHHmmss" (save group "time_stamps").
inline TextRecord data_timeStamps;
// Quest id -> progress; -1 once rewarded (save group "quest").
inline tsl::ordered_map<int, int> data_quest;
// The sign-in record: plain JSON under "info_account", ID tokens in protected storage.
inline TextRecord info_account;
// Memory only: collection kind -> id -> state.
inline tsl::ordered_map<std::string, tsl::ordered_map<int, int>> data_collection;
// Memory only, carried in the "backup" cloud value: what the player acquired, by kind.
inline tsl::ordered_map<std::string, Dict> data_acquiredItems;
// Memory only: legacy balances read from the device at load, by resource key.
inline IntRecord data_resources;
inline const engine::StartValues startValues{
    data_sys,           data_log,      data_player_stats, completed_tutorial_topics,
    data_enhance,       data_decks,    data_myItems,      data_myItems_temp,
    data_timeStamps,    data_quest,    info_account,      data_collection,
    data_acquiredItems, data_resources};

// The eight save groups with a local cache file and an upload queue entry, in this order.
inline const std::vector<std::string> saveKeys = {
    "player_stats", "tutorial_complete", "enhance",     "decks",
    "my_items",     "my_items_temp",     "time_stamps", "quest"};

// --- load state ---

// Where the load of the signed-in account's groups stands. While a load runs and after one
// that failed, nothing writes a group, the backup or the log and no upload pass sends
// anything: a half-loaded state must never reach a group file or the cloud, where it would
// win over the copy that could not be read.
enum class LoadState {
    Idle,     // no load has started in this run
    Loading,  // Load or Reload runs
    Loaded,   // every group is loaded (from a copy or, known to be absent, from defaults)
    Failed,   // a group could not be read; its message is on screen and the start stopped
};
inline LoadState loadState = LoadState::Idle;

// True once the player deleted the account in this run (core/prefs.h keeps the flag, since
// the key-value store obeys it too).
inline bool& isAccountDeleted = prefs::isAccountDeleted;
inline const engine::StartValues startValues_load{loadState, isAccountDeleted};

// Whether the account's groups may be written and uploaded now: no load runs or failed, and
// the account was not deleted.
bool isWritable();

// After the backend deleted the account: marks it deleted, clears the key-value store and the
// protected store, removes the account's group folder and queues, and empties the sign-in
// record in memory. False when a store could not be cleared (logged).
bool Forget_account();

// --- save calls ---

// Writes the device settings and the activity log to the key-value store at once; does
// nothing while the developer console's test mode (cheat_flags::isCheat) is on.
void Save_system();

// Queued save calls: each writes its group's local cache file before it returns and puts the
// group on the upload queue; they do nothing in test mode.
engine::Task<void> Save_player_stats();
engine::Task<void> Save_tutorial();
engine::Task<void> Save_enhance();
engine::Task<void> Save_deck();
engine::Task<void> Save_myItems();
engine::Task<void> Save_myItems_temp();
engine::Task<void> Save_timeStamps();
engine::Task<void> Save_quest();
// Cloud values written directly: the "backup" digest and the activity log "log".
engine::Task<void> Save_backup();
engine::Task<void> Save_log();
// Writes the sign-in record (tokens to protected storage); works in test mode too.
engine::Task<void> Save_info_account();
// Every group at once, for a guest moving to a new social account.
engine::Task<void> SaveAll();

// --- loading ---

// Loads every save group in the fixed order (local files, cloud copies, defaults); loadState
// tells how it ended. Loaded records are laid over their defaults.
engine::Task<void> Load();
// Empties the account's groups and loads them again, for a sign-in to an existing account,
// then starts the migrations, unless the load failed (loadState).
engine::Task<void> Reload();
// Fills the sign-in record from the key-value store and protected storage.
void Load_info_account();

// --- activity log ---

// Appends "yyMMddHHmm*" + text once the trusted time is known (at once when it is held),
// dropping the oldest lines beyond limit_log; returns at once and saves nothing. Works in
// test mode too.
void Add_log(std::string text);

// Writes one debug line per entry of the device settings.
void Show_systemlog();

// --- tutorial topics ---

// Whether the topic is among the completed ones.
bool isTutorial_complete(int topicId);
// Appends the topic unless it is there; saves nothing (callers then call Save_tutorial).
void Set_complete_tutorial(int topicId);

// --- account dates (on the trusted clock, states::time) ---

// The trusted now minus the account's join period in days ("joinPeriod" of the session),
// at the time of day of now.
engine::Task<DateTime> date_join();
// Whole days from date_join to the trusted today at 00:00, truncated towards zero.
engine::Task<int> daysSinceInstall();
// The date (00:00) of the device setting "last_logined_date", added as the trusted now
// when missing.
engine::Task<DateTime> get_last_logined_date();

// --- accessors of the device settings ---
// Getters without an argument, setters with one. No accessor saves: callers save through
// Save_system. Most forward to userData_sys, which fixes what a missing key does.

// The interface language code: the stored one when the game offers it, otherwise "en".
std::string language();
void language(const std::string& code);
bool isSfx();
void isSfx(bool on);
bool isBgm();
void isBgm(bool on);
bool isVsync();
void isVsync(bool on);
bool isFullScreen();
void isFullScreen(bool on);
bool isTip();
void isTip(bool on);
bool isHomeBtn();
void isHomeBtn(bool on);
bool isGridBtn();
void isGridBtn(bool on);
bool isMinimap();
void isMinimap(bool on);
bool isNeverSleep();
void isNeverSleep(bool on);
// Battle display switches: true for any stored text but "f"; a record without the key gains
// "f" and answers false.
bool is_progressBar();
void is_progressBar(bool on);
bool is_damageNum();
void is_damageNum(bool on);
// Seconds of play counted on this device.
int playtime();
void playtime(int seconds);
int inappPurchaseCount();
void inappPurchaseCount(int count);
// Enemies killed on this device.
int totalKillCount();
void totalKillCount(int count);
int totalDeathCount();
void totalDeathCount(int count);
int count_nicknameChanged();
void count_nicknameChanged(int count);
// The login type of the last sign-in ("guest" or a social type).
std::string account_type();
void account_type(const std::string& type);
// The backend open ids that have signed in on this device (empty entries kept).
std::vector<std::string> openid_history();
// Infinite-mode consolation rewards taken today.
int countInfiniteFailRewardDaily();
void countInfiniteFailRewardDaily(int count);
bool isShow_adStamp();
void isShow_adStamp(bool on);

}  // namespace qm::userData
