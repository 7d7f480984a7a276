#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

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

// --- save calls ---

// Writes the device settings and the activity log to the key-value store at once; does
// nothing while the developer console's test mode (cheat::isCheat) is on.
void Save_system();

// --- activity log ---

// Appends "yyMMddHHmm*" + text once the trusted time is known (at once when it is held),
// dropping the oldest lines beyond limit_log; returns at once and saves nothing. Works in
// test mode too.
void Add_log(std::string text);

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
