/*
 * Offers the quest and mission operations under qm::userData by passing each call straight to
 * userData_quest, arguments and results unchanged. It holds no state and checks nothing itself, so
 * the handling of missing entries and the meaning of a state value are settled there.
 */
#include "playerdata/userData_quests.h"

#include "playerdata/userData_quest.h"

namespace qm::userData {

int GetQuest_state(int quest_id) {
    return userData_quest::Get_state(quest_id);
}
void SetQuest_state(int quest_id, int stat) {
    userData_quest::Set_state(quest_id, stat);
}
void SetQuest_increase(int quest_id) {
    userData_quest::Increase_state(quest_id);
}
void SetQuest_reset(int quest_id) {
    userData_quest::Reset_state(quest_id);
}
void SetQuest_complete(int quest_id) {
    userData_quest::Set_Complete(quest_id);
}
int GetQuest_state_dailyMission() {
    return userData_quest::Get_state_dailyMission();
}
int GetQuest_state_weeklyMission() {
    return userData_quest::Get_state_weeklyMission();
}
void IncreaseQuest_state_dailyMission() {
    userData_quest::Increase_state_dailyMission();
}
void IncreaseQuest_state_weeklyMission() {
    userData_quest::Increase_state_weeklyMission();
}
// The userData_quest:: qualifier is needed here and in the next three functions: they share their
// target's name, so an unqualified call would find the function itself and recurse without end.
bool Is_rewarded_dailyMission(int id) {
    return userData_quest::Is_rewarded_dailyMission(id);
}
bool Is_rewarded_weeklyMission(int id) {
    return userData_quest::Is_rewarded_weeklyMission(id);
}
void Set_isRewarded_dailyMission(int id) {
    userData_quest::Set_isRewarded_dailyMission(id);
}
void Set_isRewarded_weeklyMission(int id) {
    userData_quest::Set_isRewarded_weeklyMission(id);
}
void ResetQuest_dailyMission() {
    userData_quest::Reset_dailyMission();
}
void ResetQuest_weeklyMission() {
    userData_quest::Reset_weeklyMission();
}

}  // namespace qm::userData
