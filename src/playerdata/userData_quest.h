#pragma once

// Quest progress (userData::data_quest, save group "quest") and the daily and weekly mission
// counters and chest flags kept in the player statistics. A quest's state is the progress
// steps made (0 up to its "progress_max", at which it waits for its reward), or -1 once
// rewarded; a missing quest reads 0. The mission counters ("STATE_QUEST_DAILY_MISSION",
// "STATE_QUEST_WEEKLY_MISSION") count the quests completed in the current day or week; a
// chest flag ("IS_REWARDED_QUEST_DAILY_MISSION_" or "..._WEEKLY_MISSION_" + chest 0..2)
// counts by its presence. Nothing fails on a missing entry, and nothing saves: the quest
// window saves with userData::Save_quest and userData::Save_player_stats. Main thread only.
namespace qm::userData_quest {

// The state, 0 when missing.
int Get_state(int quest_id);
// Adds or overwrites the state.
void Set_state(int quest_id, int state);
// State + 1 (1 when missing).
void Increase_state(int quest_id);
// State 0, added when missing.
void Reset_state(int quest_id);
// State -1 (completed and rewarded), added when missing.
void Set_Complete(int quest_id);
// Increase_state and Reset_state under older names; nothing calls them.
void Progress(int quest_id);
void GetReward(int quest_id);
// Always false; nothing calls it.
bool isReward(int quest_id);

// The mission counters, 0 when missing, and their steps (1 when missing).
int Get_state_dailyMission();
int Get_state_weeklyMission();
void Increase_state_dailyMission();
void Increase_state_weeklyMission();
// Whether chest 0..2 of the period was claimed.
bool Is_rewarded_dailyMission(int id);
bool Is_rewarded_weeklyMission(int id);
// Marks chest 0..2 claimed (value 1); a mark already there is left as it is.
void Set_isRewarded_dailyMission(int id);
void Set_isRewarded_weeklyMission(int id);
// Removes the period's counter and the marks of chests 0, 1 and 2.
void Reset_dailyMission();
void Reset_weeklyMission();

}  // namespace qm::userData_quest
