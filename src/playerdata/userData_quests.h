#pragma once

// The userData accessors of quest progress and the mission state; each forwards to the
// userData_quest operation of the same meaning, which documents it. None saves.
namespace qm::userData {

int GetQuest_state(int quest_id);             // userData_quest::Get_state
void SetQuest_state(int quest_id, int stat);  // userData_quest::Set_state
void SetQuest_increase(int quest_id);         // userData_quest::Increase_state
void SetQuest_reset(int quest_id);            // userData_quest::Reset_state
void SetQuest_complete(int quest_id);         // userData_quest::Set_Complete
int GetQuest_state_dailyMission();            // userData_quest::Get_state_dailyMission
int GetQuest_state_weeklyMission();           // userData_quest::Get_state_weeklyMission
void IncreaseQuest_state_dailyMission();      // userData_quest::Increase_state_dailyMission
void IncreaseQuest_state_weeklyMission();     // userData_quest::Increase_state_weeklyMission
bool Is_rewarded_dailyMission(int id);        // userData_quest::Is_rewarded_dailyMission
bool Is_rewarded_weeklyMission(int id);       // userData_quest::Is_rewarded_weeklyMission
void Set_isRewarded_dailyMission(int id);     // userData_quest::Set_isRewarded_dailyMission
void Set_isRewarded_weeklyMission(int id);    // userData_quest::Set_isRewarded_weeklyMission
void ResetQuest_dailyMission();               // userData_quest::Reset_dailyMission
void ResetQuest_weeklyMission();              // userData_quest::Reset_weeklyMission

}  // namespace qm::userData
