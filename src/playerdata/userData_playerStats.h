#pragma once

#include <string>

#include "engine/Task.h"
#include "playerdata/userData.h"

// The player statistics record userData::data_player_stats (save group "player_stats"): text
// key -> 32-bit int. It holds the account level and experience, stage choices and clears, the
// selected decks and life tower, battle-input switches, mission state, shop pity counters,
// advertisement stamps, referral flags and lifetime counters. This namespace owns its
// defaults, its load step and the counters and flags whose keys are written in capitals.
//
// Case rule of GetValue and SetValue: a counter first written under a lower-case name
// ("source_gem") is stored in lower case and moves to the capital form ("SOURCE_GEM") at its
// next read or write, so readers find it in either case. Nothing here saves: callers change
// the record and call userData::Save_player_stats. Main thread only.
namespace qm::userData_playerStats {

// The record's step of the start-up load chain (userData_ingame::Load_player_stats): a legacy
// device value, else the load order of the group, else the defaults.
engine::Task<void> Load();

// A new default record: the thirty keys of a new player in their fixed order.
userData::IntRecord Get_default();
// The same default record under the name the statistics screens use.
userData::IntRecord get_player_stats();

// Whether the record holds exactly that key.
bool IsKey(const std::string& key);
// The value under the capital or lower-case form of key (a lower-case entry moves to the
// capital form); 0 when neither exists.
int GetValue(const std::string& key);
// Writes under the case rule: a new key as passed, else the capital form (a lower-case entry
// moves to it).
void SetValue(const std::string& key, int value);
// The value of that exact key, 0 when absent.
int Get_count(const std::string& key);
// Adds or overwrites that exact key.
void Set_count(const std::string& key, int value);

// Presence of "ISWATCHEDAD_" + step + "_SHOPID4".
bool IsWatchedAd_shopId4(int step);
// true adds the step's key with 1 (or sets it to 1); false removes it when present.
void SetWatchedAd_shopId4(int step, bool watched);
// Presence of "isRewarded_shopId4"; true adds it with 1 unless present, false removes it.
bool isRewarded_shopId4();
void isRewarded_shopId4(bool rewarded);
// Presence of "IS_REPORTED_FEEDBACK"; any set adds it with 1 unless present; never removed.
bool is_reported_feedback();
void is_reported_feedback(bool reported);
// "AD_STAMP" / "WATCHED_AD_TODAY", 0 when absent; a set adds the key when absent.
int adStamp();
void adStamp(int value);
int watchedAd_today();
void watchedAd_today(int value);

// Lifetime counters over GetValue and SetValue.
int amount_source_diamond();  // "source_diamond": diamonds received
void amount_source_diamond(int value);
int amount_source_gem();  // "source_gem": gems received
void amount_source_gem(int value);
int amount_sink_diamond();  // "sink_diamond": diamonds spent
void amount_sink_diamond(int value);
int amount_sink_gem();  // "sink_gem": gems spent
void amount_sink_gem(int value);
int count_openbox();  // "count_openbox": boxes opened
void count_openbox(int value);
int count_watch_ad();  // "COUNT_WATCH_AD": rewarded advertisements
void count_watch_ad(int value);
int count_purchase();  // "COUNT_PURCHASE": in-app purchases
void count_purchase(int value);
int count_battle();  // "COUNT_BATTLE": battles finished without giving up
void count_battle(int value);
int count_callnanoo();  // "COUNT_CALLNANOO": backend requests made
void count_callnanoo(int value);

// Shop pity counters over Get_count and Set_count.
int pity_id_openbox_unit();  // "PITY_ID_OPENBOX_UNIT": 0, 1, 2
void pity_id_openbox_unit(int value);
int count_openbox_unit();  // boxes towards the next pity reward, per box kind
void count_openbox_unit(int value);
int count_openbox_magicstone();
void count_openbox_magicstone(int value);
int count_openbox_magicstone_special();
void count_openbox_magicstone_special(int value);
int count_openbox_part();
void count_openbox_part(int value);
int count_openbox_part_special();
void count_openbox_part_special(int value);

}  // namespace qm::userData_playerStats
