#pragma once

#include <string>
#include <vector>

#include "engine/Task.h"
#include "playerdata/userData.h"

// The device settings record userData::data_sys: loads it from the key-value store (or
// builds and saves its defaults on a device's first start), saves it together with the
// activity log, and reads and writes its keys. Flags are stored as "t" or "f", whole
// numbers as invariant decimal text, dates as "yyyyMMddHHmmss". Most of the game reaches
// the record through the userData accessors. Main thread only.
//
// A stored record or log that cannot be read back is logged, kept aside under its key with
// ".broken" appended, and replaced by the defaults (the record) or an empty list (the log),
// so a damaged value never stops a start.
namespace qm::userData_sys {

// Load_data_log, then Load_data_sys (started, not awaited). Called once at start-up.
void Load();
// The stored record, or on a first start the defaults, saved at once; then registers the
// interface language with the key vocabulary. Completes at once when the trusted clock
// already holds its time.
engine::Task<void> Load_data_sys();
// The stored activity log, or an empty one.
void Load_data_log();
// A new record with every default key; the two dates are two successive readings of the
// trusted clock (states::time), which must exist.
engine::Task<userData::TextRecord> Get_default();
// Save_data_sys, then Save_data_log; completes at once. A failed write is logged and the
// record stays in memory.
engine::Task<void> Save();
void Save_data_sys();
void Save_data_log();

// --- accessors ---
// Getters without an argument, setters with one. Every setter writes its key whether or not
// it exists; none saves. Getters documented as throwing throw std::out_of_range when the
// record lacks the key (every record made by the defaults has it).

// The stored code when configs::languages_supported offers it, otherwise "en"; throws.
std::string language();
void language(const std::string& code);
// A record without "is_sfx" gains "t" and answers true.
bool isSfx();
void isSfx(bool on);
// These throw.
bool isBgm();
void isBgm(bool on);
bool isVsync();
void isVsync(bool on);
bool isFullScreen();
void isFullScreen(bool on);
bool isTip();
void isTip(bool on);
bool isNeverSleep();
void isNeverSleep(bool on);
// A record without the key gains "f" and answers false.
bool isHomeBtn();
void isHomeBtn(bool on);
bool isGridBtn();
void isGridBtn(bool on);
bool isMinimap();
void isMinimap(bool on);
// A record without "IS_SHOW_AD_STAMP" gains "t" and answers true.
bool isShow_adStamp();
void isShow_adStamp(bool on);
// 0 when the key is missing (also before the record is loaded) or not a number.
int playtime();
void playtime(int seconds);
int totalWatchADCount();
void totalWatchADCount(int count);
int count_nicknameChanged();
void count_nicknameChanged(int count);
int countInfiniteFailRewardDaily();
void countInfiniteFailRewardDaily(int count);
// These throw; text that is not a number reads as 0.
int inappPurchaseCount();
void inappPurchaseCount(int count);
int totalKillCount();
void totalKillCount(int count);
int totalDeathCount();
void totalDeathCount(int count);
int totalBossKillCount();
void totalBossKillCount(int count);
// These throw.
std::string account_type();
void account_type(const std::string& type);
std::string account_email();
void account_email(const std::string& email);
// "history_openid" split at "," with empty entries kept; throws.
std::vector<std::string> openid_history();
// The version of the first and of the latest start as a number: a record without the key
// first gains the application's version text; ". DEV", " DEMO", " BETA" and "v" are removed
// before the invariant parse (0 when it does not parse).
float first_version();
float last_version();

}  // namespace qm::userData_sys
