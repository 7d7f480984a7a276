#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The mission bar of the quest window's daily and weekly tabs: a bar filled by the period's
// mission counter (quests finished since the period's reset) and three chests that pay once
// the counter reaches their goal (daily 3, 5 and 9 of a bar of 9; weekly 3, 5 and 8 of 8).
// A chest is not yet reached, ready or paid; the period's reset clears counter and flags.
namespace qm::Quest_mission {

// "layout/scrollview/mission/progress" of the panel and its chests "btn_ad_0" … "btn_ad_2";
// bound on first use.
inline engine::Ref<engine::GameObject> trProgress;
inline engine::Ref<engine::GameObject> trBtn_missionAd_0;
inline engine::Ref<engine::GameObject> trBtn_missionAd_1;
inline engine::Ref<engine::GameObject> trBtn_missionAd_2;
inline const engine::StartValues startValues{trProgress, trBtn_missionAd_0, trBtn_missionAd_1,
                                             trBtn_missionAd_2};

// Finds the bar and the chests and binds each chest's "ad" button, once.
void Init();
// Draws the bar for the current tab: hidden on the repeat and special tabs; otherwise the
// first two chests placed at their goals along the bar, the fill and each chest's state.
void SetUI();
// A chest's button (0 to 2): on the daily or weekly tab, a chest whose goal the counter has
// reached is paid through the reward router; below the goal the toast "Not completed yet".
void Press_missionAd(int id);
// Hands the chest's payout to the reward router under "missionAd_" + period + "_" + id
// (Pay, started); at once.
void Show_reward(int id, const std::string& period);
// The chest's payout through the reward router, which marks the chest taken once its grant
// was taken; a press while the chest pays, or of a chest already paid, pays nothing.
engine::Task<void> Pay(int id, std::string period);
// Pays a chest for the reward router: the period's reward codes granted (awaited) and the bar
// redrawn; answers whether the whole grant was taken. Any type but "daily" pays the weekly
// codes.
engine::Task<bool> Get_reward(std::string type, int mission_id);

// The goal of chest 0 to 2 of a period, and its bar length.
int Goal(const std::string& period, int id);
int Length(const std::string& period);

}  // namespace qm::Quest_mission
