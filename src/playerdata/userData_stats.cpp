/*
 * Gives typed access to the player statistics, a shared record of integers looked up by text key.
 * One group of accessors passes through to userData_playerStats, another reads and writes
 * data_player_stats here through Read and Write, and the battle-input switches go to
 * userData_ingame. A getter and its setter are mostly overloads of one name, told apart by the
 * argument. Since the record is shared, a value set through one accessor is seen at once by any
 * other that uses the same key.
 */
#include "playerdata/userData_stats.h"

#include "playerdata/userData.h"
#include "playerdata/userData_ingame.h"
#include "playerdata/userData_playerStats.h"

namespace qm::userData {
namespace {

// at() throws for a missing key where operator[] would quietly add a 0, so an incomplete record
// shows up at the first read instead of passing for level 0 or stage 0.
int Read(const std::string& key) {
    return data_player_stats.at(key);
}
void Write(const std::string& key, int value) {
    data_player_stats[key] = value;
}

// A referral flag: a record without it gains it unset.
bool FlagWithDefault(const std::string& key) {
    // Used for flags that a record may lack. The lookup is separate from the insertion so that a
    // missing key can be answered at once, while an existing value is left untouched.
    auto it = data_player_stats.find(key);
    if (it == data_player_stats.end()) {
        data_player_stats[key] = 0;
        return false;
    }
    // Any positive number counts as set, so a stored 2 reads as true; 0 and negative numbers read
    // as false.
    return it->second > 0;
}

// Shared by the getter and the setter so that both build the same key: item 12 gives
// "count_purchased_item_12".
std::string PurchasedKey(int item_id) {
    return "count_purchased_item_" + std::to_string(item_id);
}

}  // namespace

namespace ps = userData_playerStats;

// The ps:: prefix is essential in this group. The targets have the same names and parameters, so
// without it each function would call itself.
int count_callnanoo() {
    return ps::count_callnanoo();
}
void count_callnanoo(int value) {
    ps::count_callnanoo(value);
}
int count_openbox() {
    return ps::count_openbox();
}
void count_openbox(int value) {
    ps::count_openbox(value);
}
int count_battle() {
    return ps::count_battle();
}
void count_battle(int value) {
    ps::count_battle(value);
}
int count_purchase() {
    return ps::count_purchase();
}
void count_purchase(int value) {
    ps::count_purchase(value);
}
int count_watch_ad() {
    return ps::count_watch_ad();
}
void count_watch_ad(int value) {
    ps::count_watch_ad(value);
}
int amount_source_diamond() {
    return ps::amount_source_diamond();
}
void amount_source_diamond(int value) {
    ps::amount_source_diamond(value);
}
int amount_source_gem() {
    return ps::amount_source_gem();
}
void amount_source_gem(int value) {
    ps::amount_source_gem(value);
}
int amount_sink_diamond() {
    return ps::amount_sink_diamond();
}
void amount_sink_diamond(int value) {
    ps::amount_sink_diamond(value);
}
int amount_sink_gem() {
    return ps::amount_sink_gem();
}
void amount_sink_gem(int value) {
    ps::amount_sink_gem(value);
}
int pity_id_openbox_unit() {
    return ps::pity_id_openbox_unit();
}
void pity_id_openbox_unit(int value) {
    ps::pity_id_openbox_unit(value);
}
int count_openbox_unit() {
    return ps::count_openbox_unit();
}
void count_openbox_unit(int value) {
    ps::count_openbox_unit(value);
}
int count_openbox_magicstone() {
    return ps::count_openbox_magicstone();
}
void count_openbox_magicstone(int value) {
    ps::count_openbox_magicstone(value);
}
int count_openbox_magicstone_special() {
    return ps::count_openbox_magicstone_special();
}
void count_openbox_magicstone_special(int value) {
    ps::count_openbox_magicstone_special(value);
}
int count_openbox_part() {
    return ps::count_openbox_part();
}
void count_openbox_part(int value) {
    ps::count_openbox_part(value);
}
int count_openbox_part_special() {
    return ps::count_openbox_part_special();
}
void count_openbox_part_special(int value) {
    ps::count_openbox_part_special(value);
}
bool is_reported_feedback() {
    return ps::is_reported_feedback();
}
void is_reported_feedback(bool reported) {
    ps::is_reported_feedback(reported);
}
bool isRewarded_shopId4() {
    return ps::isRewarded_shopId4();
}
void isRewarded_shopId4(bool rewarded) {
    ps::isRewarded_shopId4(rewarded);
}
int adStamp() {
    return ps::adStamp();
}
void adStamp(int value) {
    ps::adStamp(value);
}
int watchedAd_today() {
    return ps::watchedAd_today();
}
void watchedAd_today(int value) {
    ps::watchedAd_today(value);
}
// The step goes through unchecked, so its valid range is whatever userData_playerStats accepts.
bool IsWatchedAd_shopId4(int step) {
    return ps::IsWatchedAd_shopId4(step);
}
void SetWatchedAd_shopId4(int step, bool watched) {
    ps::SetWatchedAd_shopId4(step, watched);
}

// From here to base_level_id the keys are spelled out in each pair. Getter and setter must use the
// same text, or a written value would never be read back.
int level_id() {
    return Read("level_id");
}
void level_id(int value) {
    Write("level_id", value);
}
int exp() {
    return Read("exp");
}
void exp(int value) {
    Write("exp", value);
}
int selected_stage_id_general() {
    return Read("selected_map_general_stage_id");
}
void selected_stage_id_general(int stageId) {
    Write("selected_map_general_stage_id", stageId);
}
int selected_stage_id_tiny() {
    return Read("selected_map_tiny_stage_id");
}
void selected_stage_id_tiny(int stageId) {
    Write("selected_map_tiny_stage_id", stageId);
}
int selected_stage_id_boss() {
    return Read("selected_map_boss_stage_id");
}
void selected_stage_id_boss(int stageId) {
    Write("selected_map_boss_stage_id", stageId);
}
// The cleared stages use the short keys "map_general", "map_tiny" and "map_boss", while the chosen
// stages above use "selected_map_..._stage_id". Mixing them up would overwrite progress with a
// mere selection.
int cleared_stage_id_general() {
    return Read("map_general");
}
void cleared_stage_id_general(int stageId) {
    Write("map_general", stageId);
}
int cleared_stage_id_tiny() {
    return Read("map_tiny");
}
void cleared_stage_id_tiny(int stageId) {
    Write("map_tiny", stageId);
}
int cleared_stage_id_boss() {
    return Read("map_boss");
}
void cleared_stage_id_boss(int stageId) {
    Write("map_boss", stageId);
}
// The argument is the full key, with no prefix added, so getRecord("map_tiny") returns the same
// value as cleared_stage_id_tiny(). An unknown key throws.
int getRecord(const std::string& map_type) {
    return Read(map_type);
}
// The old record is overwritten without a comparison, so a lower value replaces a higher one; a
// caller that wants to keep the best must compare first.
int Set_record(const std::string& map_type, int record) {
    Write(map_type, record);
    return record;
}
int base_deco_id() {
    return Read("base_deco_id");
}
int selected_base_deco_id() {
    return Read("base_deco_id");
}
int base_level_id() {
    return Read("base_level_id");
}

// These three switches are the exception to the shared record: this code never touches
// data_player_stats for them.
bool isBackToBase() {
    return userData_ingame::isBackToBase();
}
void isBackToBase(bool on) {
    userData_ingame::isBackToBase(on);
}
bool isSelectionMulti() {
    return userData_ingame::isSelectionMulti();
}
void isSelectionMulti(bool on) {
    userData_ingame::isSelectionMulti(on);
}
bool isMoveShortTouch() {
    return userData_ingame::isMoveShortTouch();
}
void isMoveShortTouch(bool on) {
    userData_ingame::isMoveShortTouch(on);
}

// Even this read can change the record: the first call on one without the key inserts it, so the
// key goes along with any later save of the statistics.
bool is_received_referral_reward() {
    return FlagWithDefault("is_received_referral_reward");
}
void is_received_referral_reward(bool received) {
    Write("is_received_referral_reward", received ? 1 : 0);
}
bool is_used_my_referralcode() {
    return FlagWithDefault("is_used_my_referralcode");
}
void is_used_my_referralcode(bool used) {
    Write("is_used_my_referralcode", used ? 1 : 0);
}
// try_emplace returns the existing entry or the new one, so a single lookup serves both cases: a
// stored 5 is returned as 5, and a missing item as 0.
int GetCount_purchased_item(int item_id) {
    auto [it, added] = data_player_stats.try_emplace(PurchasedKey(item_id), 0);
    return it->second;
}
void SetCount_purchased_item(int item_id, int amount) {
    Write(PurchasedKey(item_id), amount);
}

}  // namespace qm::userData
