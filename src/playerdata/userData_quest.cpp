/*
 * Keeps quest progress and the daily and weekly mission state as plain integers in two shared
 * containers of userData: quest states in data_quest, mission counters and chest marks in
 * data_player_stats. Reads are lookups that answer 0 or false for a missing entry without adding
 * it, and writes change memory alone. The daily and weekly functions run through the same helpers
 * and differ in the key constants they pass.
 */
#include "playerdata/userData_quest.h"

#include <string>

#include "playerdata/userData.h"

namespace qm::userData_quest {
namespace {

constexpr const char* kDailyState = "STATE_QUEST_DAILY_MISSION";
constexpr const char* kWeeklyState = "STATE_QUEST_WEEKLY_MISSION";
constexpr const char* kDailyRewarded = "IS_REWARDED_QUEST_DAILY_MISSION_";
constexpr const char* kWeeklyRewarded = "IS_REWARDED_QUEST_WEEKLY_MISSION_";
// Chest ids run from 0 to 2. ResetPeriod clears exactly these, so a mark set under id 3 would
// outlast its period.
constexpr int kChests = 3;

int StatOr0(const std::string& key) {
    auto it = userData::data_player_stats.find(key);
    return it == userData::data_player_stats.end() ? 0 : it->second;
}

void IncreaseStat(const std::string& key) {
    userData::data_player_stats[key] = StatOr0(key) + 1;
}

// An existing value is left alone. Readers test for presence, so even a mark stored as 0 would
// count as claimed.
void Mark(const std::string& key) {
    userData::data_player_stats.try_emplace(key, 1);
}

// Counter and marks go together, so a new period starts at 0 with chests 0, 1 and 2 unclaimed.
void ResetPeriod(const char* stateKey, const char* rewardedPrefix) {
    userData::data_player_stats.erase(stateKey);
    for (int chest = 0; chest < kChests; ++chest)
        userData::data_player_stats.erase(rewardedPrefix + std::to_string(chest));
}

}  // namespace

int Get_state(int quest_id) {
    auto it = userData::data_quest.find(quest_id);
    return it == userData::data_quest.end() ? 0 : it->second;
}
void Set_state(int quest_id, int state) {
    userData::data_quest[quest_id] = state;
}
void Increase_state(int quest_id) {
    Set_state(quest_id, Get_state(quest_id) + 1);
}
void Reset_state(int quest_id) {
    Set_state(quest_id, 0);
}
void Set_Complete(int quest_id) {
    Set_state(quest_id, -1);
}
void Progress(int quest_id) {
    Increase_state(quest_id);
}
void GetReward(int quest_id) {
    Reset_state(quest_id);
}
bool isReward(int /*quest_id*/) {
    return false;
}

int Get_state_dailyMission() {
    return StatOr0(kDailyState);
}
int Get_state_weeklyMission() {
    return StatOr0(kWeeklyState);
}
void Increase_state_dailyMission() {
    IncreaseStat(kDailyState);
}
void Increase_state_weeklyMission() {
    IncreaseStat(kWeeklyState);
}
bool Is_rewarded_dailyMission(int id) {
    return userData::data_player_stats.contains(kDailyRewarded + std::to_string(id));
}
bool Is_rewarded_weeklyMission(int id) {
    return userData::data_player_stats.contains(kWeeklyRewarded + std::to_string(id));
}
void Set_isRewarded_dailyMission(int id) {
    Mark(kDailyRewarded + std::to_string(id));
}
void Set_isRewarded_weeklyMission(int id) {
    Mark(kWeeklyRewarded + std::to_string(id));
}
void Reset_dailyMission() {
    ResetPeriod(kDailyState, kDailyRewarded);
}
void Reset_weeklyMission() {
    ResetPeriod(kWeeklyState, kWeeklyRewarded);
}

}  // namespace qm::userData_quest
