/*
 * Reads and writes named integers in the shared player statistics record, and supplies the
 * defaults of a new player. Three kinds of access sit on the same record: GetValue and SetValue
 * fold the case of the key, Get_count and Set_count take it exactly, and the flags count as set
 * when their key is present, whatever its value. The named accessors at the end each fix a key and
 * one of these kinds, so a key should stay with the kind it has.
 */
#include "playerdata/userData_playerStats.h"

#include <cctype>

#include "playerdata/userData_ingame.h"

namespace qm::userData_playerStats {
namespace {

userData::IntRecord& Record() {
    return userData::data_player_stats;
}

// Upper and lower case of the invariant culture: the keys are ASCII.
std::string Upper(std::string key) {
    // The cast matters: toupper is undefined for a negative char other than EOF.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}
std::string Lower(std::string key) {
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void SetPresence(const std::string& key, bool present) {
    if (present)
        Record()[key] = 1;
    else
        Record().erase(key);
}

std::string WatchedAdKey(int step) {
    return "ISWATCHEDAD_" + std::to_string(step) + "_SHOPID4";
}

}  // namespace

engine::Task<void> Load() {
    // The record can be relied on only after this task has been awaited to its end.
    co_await userData_ingame::Load_player_stats();
}

userData::IntRecord Get_default() {
    userData::IntRecord r;
    // Keys are inserted in the order written here, which gives the default record its fixed order.
    for (const char* key : {"level_id", "exp", "selected_map_general_stage_id", "selected_map_tiny_stage_id",
                            "selected_map_boss_stage_id", "selected_map_hell_stage_id",
                            "selected_unit_deck_id", "selected_artifact_deck_id", "selected_totem_deck_id"})
        r[key] = 0;
    r["SELECTED_LIFETOWER_ID"] = 100;
    for (int slot = 0; slot < 6; ++slot) r["LIFE_TOWER_SLOT_" + std::to_string(slot)] = -1;
    r["map_general"] = -1;
    r["map_boss"] = -1;
    r["map_rank"] = 0;
    r["map_hell"] = 0;
    r["map_infinite"] = 0;
    r["map_tiny"] = -1;
    r["is_show_offscreen_indicator"] = 1;
    r["is_back_to_base"] = 1;
    r["is_selection_multi"] = 0;
    r["is_move_short_touch"] = 1;
    r["install_date_estimated"] = 0;
    r["purchased_count"] = 0;
    r["is_used_my_referralcode"] = 0;
    r["is_received_referral_reward"] = 0;
    return r;
}

userData::IntRecord get_player_stats() {
    // Holds defaults only: current values are not in it, and changing it leaves the live record
    // alone.
    return Get_default();
}

bool IsKey(const std::string& key) {
    // Case counts here: once GetValue has moved "source_gem" to "SOURCE_GEM", asking for
    // "source_gem" answers false.
    return Record().contains(key);
}

int GetValue(const std::string& key) {
    const std::string upper = Upper(key);
    // The capital form wins when both forms exist, and the lower-case entry is then left
    // untouched.
    if (auto it = Record().find(upper); it != Record().end()) return it->second;
    const std::string lower = Lower(key);
    auto it = Record().find(lower);
    if (it == Record().end()) return 0;
    // The value is copied out first because erasing invalidates the iterator. This read changes
    // the record, so do not call GetValue while iterating over it; the moved entry goes to the end
    // of the order.
    int value = it->second;
    Record().erase(it);
    Record()[upper] = value;
    return value;
}

void SetValue(const std::string& key, int value) {
    const std::string upper = Upper(key);
    const std::string lower = Lower(key);
    if (auto it = Record().find(upper); it != Record().end()) {
        it.value() = value;
        return;
    }
    // erase both tests for the lower-case entry and removes it. On an empty record, setting
    // "source_gem" to 5 stores it as "source_gem"; setting it to 8 then finds that entry, removes
    // it and stores 8 under "SOURCE_GEM".
    if (Record().erase(lower) == 0) {
        Record()[key] = value;
        return;
    }
    Record()[upper] = value;
}

int Get_count(const std::string& key) {
    // Uses find, so reading an absent counter does not add it to the record.
    auto it = Record().find(key);
    return it == Record().end() ? 0 : it->second;
}

void Set_count(const std::string& key, int value) {
    Record()[key] = value;
}

bool IsWatchedAd_shopId4(int step) {
    return IsKey(WatchedAdKey(step));
}
void SetWatchedAd_shopId4(int step, bool watched) {
    SetPresence(WatchedAdKey(step), watched);
}

bool isRewarded_shopId4() {
    return IsKey("isRewarded_shopId4");
}
void isRewarded_shopId4(bool rewarded) {
    // Returns early so that an entry already present keeps its value; SetPresence would overwrite
    // it with 1.
    if (rewarded && IsKey("isRewarded_shopId4")) return;
    SetPresence("isRewarded_shopId4", rewarded);
}

bool is_reported_feedback() {
    return IsKey("IS_REPORTED_FEEDBACK");
}
void is_reported_feedback(bool /*reported*/) {
    // Answering the survey cannot be undone: any set marks it.
    if (!IsKey("IS_REPORTED_FEEDBACK")) Record()["IS_REPORTED_FEEDBACK"] = 1;
}

int adStamp() {
    return Get_count("AD_STAMP");
}
void adStamp(int value) {
    // Setting 0 keeps the key in the record; it does not remove it.
    Set_count("AD_STAMP", value);
}
int watchedAd_today() {
    return Get_count("WATCHED_AD_TODAY");
}
void watchedAd_today(int value) {
    Set_count("WATCHED_AD_TODAY", value);
}

int amount_source_diamond() {
    // The lower-case name is only the form of a first write; a later read or write through the
    // case rule leaves the counter under "SOURCE_DIAMOND".
    return GetValue("source_diamond");
}
void amount_source_diamond(int value) {
    SetValue("source_diamond", value);
}
int amount_source_gem() {
    return GetValue("source_gem");
}
void amount_source_gem(int value) {
    SetValue("source_gem", value);
}
int amount_sink_diamond() {
    return GetValue("sink_diamond");
}
void amount_sink_diamond(int value) {
    SetValue("sink_diamond", value);
}
int amount_sink_gem() {
    return GetValue("sink_gem");
}
void amount_sink_gem(int value) {
    SetValue("sink_gem", value);
}
int count_openbox() {
    return GetValue("count_openbox");
}
void count_openbox(int value) {
    SetValue("count_openbox", value);
}
int count_watch_ad() {
    // Passed in capitals, so a new counter starts in its final form, while a lower-case entry is
    // still found and moved.
    return GetValue("COUNT_WATCH_AD");
}
void count_watch_ad(int value) {
    SetValue("COUNT_WATCH_AD", value);
}
int count_purchase() {
    return GetValue("COUNT_PURCHASE");
}
void count_purchase(int value) {
    SetValue("COUNT_PURCHASE", value);
}
int count_battle() {
    return GetValue("COUNT_BATTLE");
}
void count_battle(int value) {
    SetValue("COUNT_BATTLE", value);
}
int count_callnanoo() {
    return GetValue("COUNT_CALLNANOO");
}
void count_callnanoo(int value) {
    SetValue("COUNT_CALLNANOO", value);
}

int pity_id_openbox_unit() {
    // The pity counters match their keys exactly, so an entry in lower case would read as 0 here.
    return Get_count("PITY_ID_OPENBOX_UNIT");
}
void pity_id_openbox_unit(int value) {
    Set_count("PITY_ID_OPENBOX_UNIT", value);
}
int count_openbox_unit() {
    return Get_count("COUNT_OPENBOX_UNIT");
}
void count_openbox_unit(int value) {
    Set_count("COUNT_OPENBOX_UNIT", value);
}
int count_openbox_magicstone() {
    return Get_count("COUNT_OPENBOX_MAGICSTONE");
}
void count_openbox_magicstone(int value) {
    Set_count("COUNT_OPENBOX_MAGICSTONE", value);
}
int count_openbox_magicstone_special() {
    return Get_count("COUNT_OPENBOX_MAGICSTONE_SPECIAL");
}
void count_openbox_magicstone_special(int value) {
    Set_count("COUNT_OPENBOX_MAGICSTONE_SPECIAL", value);
}
int count_openbox_part() {
    return Get_count("COUNT_OPENBOX_PART");
}
void count_openbox_part(int value) {
    Set_count("COUNT_OPENBOX_PART", value);
}
int count_openbox_part_special() {
    return Get_count("COUNT_OPENBOX_PART_SPECIAL");
}
void count_openbox_part_special(int value) {
    Set_count("COUNT_OPENBOX_PART_SPECIAL", value);
}

}  // namespace qm::userData_playerStats
