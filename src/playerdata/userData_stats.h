#pragma once

#include <string>

// The userData accessors over the player statistics record (userData::data_player_stats):
// counters and flags forwarded to userData_playerStats, which fixes their keys and case
// rule; keys read and written directly; and a few that add a missing key with a default on
// reading. The direct getters rely on their key being present (every default record and the
// dated migrations provide it) and throw std::out_of_range otherwise. No accessor saves:
// callers save with userData::Save_player_stats. Main thread only.
namespace qm::userData {

// --- forwarded to userData_playerStats (the property of the same name) ---

int count_callnanoo();
void count_callnanoo(int value);
int count_openbox();
void count_openbox(int value);
int count_battle();
void count_battle(int value);
int count_purchase();
void count_purchase(int value);
int count_watch_ad();
void count_watch_ad(int value);
int amount_source_diamond();
void amount_source_diamond(int value);
int amount_source_gem();
void amount_source_gem(int value);
int amount_sink_diamond();
void amount_sink_diamond(int value);
int amount_sink_gem();
void amount_sink_gem(int value);
int pity_id_openbox_unit();
void pity_id_openbox_unit(int value);
int count_openbox_unit();
void count_openbox_unit(int value);
int count_openbox_magicstone();
void count_openbox_magicstone(int value);
int count_openbox_magicstone_special();
void count_openbox_magicstone_special(int value);
int count_openbox_part();
void count_openbox_part(int value);
int count_openbox_part_special();
void count_openbox_part_special(int value);
bool is_reported_feedback();
void is_reported_feedback(bool reported);
bool isRewarded_shopId4();
void isRewarded_shopId4(bool rewarded);
int adStamp();
void adStamp(int value);
int watchedAd_today();
void watchedAd_today(int value);
bool IsWatchedAd_shopId4(int step);
void SetWatchedAd_shopId4(int step, bool watched);

// --- keys read and written directly (a set adds the key when absent) ---

// The account level (0-based) and the experience within it.
int level_id();
void level_id(int value);
int exp();
void exp(int value);
// The stage chosen on each stage map.
int selected_stage_id_general();
void selected_stage_id_general(int stageId);
int selected_stage_id_tiny();
void selected_stage_id_tiny(int stageId);
int selected_stage_id_boss();
void selected_stage_id_boss(int stageId);
// The highest cleared stage of each stage map, -1 for none.
int cleared_stage_id_general();
void cleared_stage_id_general(int stageId);
int cleared_stage_id_tiny();
void cleared_stage_id_tiny(int stageId);
int cleared_stage_id_boss();
void cleared_stage_id_boss(int stageId);
// The record under the key given ("map_infinite": the best infinite-mode time in seconds).
int getRecord(const std::string& map_type);
// Writes the record and answers it.
int Set_record(const std::string& map_type, int record);
// "base_deco_id" and "base_level_id" of older records; nothing calls these.
int base_deco_id();
int selected_base_deco_id();
int base_level_id();

// --- battle-input switches (userData_ingame): 1 on; a set writes 1 or 0 ---

bool isBackToBase();
void isBackToBase(bool on);
bool isSelectionMulti();
void isSelectionMulti(bool on);
bool isMoveShortTouch();
void isMoveShortTouch(bool on);

// --- own code with a default ---

// Value above 0; a record without the key gains it with 0 and answers false. A set writes 1
// or 0.
bool is_received_referral_reward();
void is_received_referral_reward(bool received);
bool is_used_my_referralcode();
void is_used_my_referralcode(bool used);
// "count_purchased_item_" + item id; a read of an absent key adds it with 0 first.
int GetCount_purchased_item(int item_id);
void SetCount_purchased_item(int item_id, int amount);

}  // namespace qm::userData
