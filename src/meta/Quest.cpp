/*
 * Counts game events into quest states, resets them by period and pays for the finished ones. A
 * state below 0 is claimed, one from 0 up to the goal is open, and one at the goal is finished.
 * The event hooks pass their id list to Set_progress, which steps the quests through Progress,
 * then saves and updates the badge once. The two claim paths differ in order: Process_reward pays
 * first and then changes the state, while Process_receiveAll changes the states first and puts
 * back those not paid. Both consult the claiming set, so a quest whose single claim is running is
 * not paid a second time.
 */
#include "meta/Quest.h"

#include <set>
#include <utility>

#include "core/Toast.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Rewards.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "meta/Quest_tap.h"
#include "playerdata/Sound.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quests.h"
#include "sheets/json_quest.h"

namespace qm::Quest {
namespace {

constexpr const char* kBadgePath = "window/hud/top/btn_quest/new";

// Quests whose single claim is waiting for its grant.
std::set<int> claiming;
const engine::StartValues startValues{claiming};

// Keeps a quest marked as being claimed for the life of one claim step.
struct ClaimMark {
    int id;
    explicit ClaimMark(int quest_id) : id(quest_id) { claiming.insert(id); }
    // Runs on whichever way the claim step ends, so a refused grant also leaves the quest free to
    // be claimed again.
    ~ClaimMark() { claiming.erase(id); }
    // A copy would erase the id when it ended, while the first mark's claim was still waiting.
    ClaimMark(const ClaimMark&) = delete;
    ClaimMark& operator=(const ClaimMark&) = delete;
};

// Touches the states alone; the reset steps that call it save the quest group afterwards.
void ResetPeriod(const std::string& period) {
    for (int id : json_quest::ids())
        if (json_quest::type(id) == period) userData::SetQuest_reset(id);
}

}  // namespace

bool Progress(int id, int target_value) {
    if (!json_quest::data.contains(id)) return false;
    const int goal = json_quest::progress_max(id);
    const int state = userData::GetQuest_state(id);
    // Stopping at the goal keeps the toast and the mission counter to one per completion. With
    // goal 3, state 2 goes to 3 and finishes; the next event finds 3 and returns here.
    if (state < 0 || state >= goal) return false;

    const int questTarget = json_quest::target_value(id);
    // With target_value 5, quests with target 5 or -1 advance and one with target 6 keeps its
    // state. That last one still answers true below, so its row is redrawn and the group saved.
    if (target_value < 0 || questTarget == -1 || questTarget == target_value) userData::SetQuest_increase(id);
    if (userData::GetQuest_state(id) < goal) return true;

    // Reached just by the call that finished the quest, since the state was below the goal on
    // entry.
    Toast::Show("Quest completed", "positive");
    const std::string type = json_quest::type(id);
    if (type == "daily" || type == "weekly") {
        if (type == "daily")
            userData::IncreaseQuest_state_dailyMission();
        else
            userData::IncreaseQuest_state_weeklyMission();
        // The mission counter belongs to the player statistics, which the quest save in
        // Set_progress does not cover.
        userData::Save_player_stats().Detach();
    }
    return true;
}

void Set_progress(const std::vector<int>& ids, int target_value) {
    bool advanced = false;
    for (int id : ids)
        if (Progress(id, target_value)) {
            advanced = true;
            RefreshUI_item(id);
        }
    // Rows have been redrawn by now even during a battle; what is skipped there is the save and
    // the badge.
    if (!advanced || states::isIngamePlay) return;
    userData::Save_quest().Detach();
    Check_new();
}

void Check_new() {
    isNew = false;
    // One finished quest is enough, so the walk stops at the first. A claimed quest, at -1, stays
    // below any positive goal and does not light the badge.
    for (const auto& [id, row] : json_quest::data)
        if (userData::GetQuest_state(id) >= json_quest::progress_max(id)) {
            isNew = true;
            break;
        }
    if (engine::GameObject* root = v::trUI_new())
        if (engine::GameObject* badge = engine::Get(*root, kBadgePath)) badge->SetActive(isNew);
}

// The -1 means the event has no stage, so Progress skips the stage comparison and steps each open
// quest in the list.
void Check_kill() {
    Set_progress(json_quest::ids_kill, -1);
}
void Check_nickname() {
    Set_progress(json_quest::ids_nickname, -1);
}
void Check_run() {
    Set_progress(json_quest::ids_run, -1);
}
void Check_towerUpgrade_level() {
    Set_progress(json_quest::ids_towerUpgrade_level, -1);
}
void Check_towerUpgrade_grade() {
    Set_progress(json_quest::ids_towerUpgrade_grade, -1);
}
// Stage ids start at 0 and quest targets at 1: clearing stage 0 passes 1.
void Check_clearGeneral(int stage_id) {
    Set_progress(json_quest::ids_clearGeneral, stage_id + 1);
}
void Check_clearTiny(int stage_id) {
    Set_progress(json_quest::ids_clearTiny, stage_id + 1);
}
void Check_clearBoss(int stage_id) {
    Set_progress(json_quest::ids_clearBoss, stage_id + 1);
}
void Check_adwatch() {
    Set_progress(json_quest::ids_adwatch, -1);
}
// Passes no stage, unlike the three clear hooks above, so a clear of any stage counts.
void Check_clearStage() {
    Set_progress(json_quest::ids_clearStage, -1);
}
void Check_purchased() {
    Set_progress(json_quest::ids_purchase, -1);
}
void Check_openbox_unit() {
    Set_progress(json_quest::ids_openbox_unit, -1);
}
void Check_openbox_magicstone() {
    Set_progress(json_quest::ids_openbox_magicstone, -1);
}
void Check_openbox_part() {
    Set_progress(json_quest::ids_openbox_part, -1);
}

engine::Task<void> Init_dailyQuest() {
    tool::tshow("INITIALTIZE DAILY QUEST");
    ResetPeriod("daily");
    tool::tshow("INITIALTIZE DAILY QUEST COMPLETE");
    userData::ResetQuest_dailyMission();
    // Both groups are stored before the stamp says the day's reset is done.
    co_await userData::Save_quest();
    co_await userData::Save_player_stats();
    co_await TimeManager_stamp::CheckToday_daily();
    // Comes last because the reset above would wipe a run counted before it.
    Check_run();
}

engine::Task<void> Init_weeklyQuest() {
    ResetPeriod("weekly");
    tool::tshow("INITIALTIZE WEEKLY QUEST COMPLETE");
    // Cleared before the saves, so the stored player statistics already hold the reset counter
    // when the week stamp is written.
    userData::ResetQuest_weeklyMission();
    co_await userData::Save_quest();
    co_await userData::Save_player_stats();
    co_await TimeManager_stamp::CheckThisWeek_weekly();
}

Dict Reward(int id) {
    Dict d;
    d["item_type"] = "resource";
    d["item_id"] = json_quest::reward_id(id);
    d["amount"] = json_quest::reward_amount(id);
    return d;
}

// Reads the state as it stands, so it must run before anything else changes it. For a repeat quest
// with goal 3, state 3 becomes 0 and state 7 would become 1. The goal check avoids a modulo by
// zero.
void Set_claimed(int id) {
    const int state = userData::GetQuest_state(id);
    const int goal = json_quest::progress_max(id);
    if (json_quest::isRepeat(id) && goal > 0)
        userData::SetQuest_state(id, state % goal);
    else
        userData::SetQuest_complete(id);
}

engine::Task<void> Process_reward(int id) {
    const int state = userData::GetQuest_state(id);
    // There is no wait between this test and the mark below, so two presses on the main thread
    // cannot both pass.
    if (state <= 0 || state < json_quest::progress_max(id) || claiming.contains(id)) co_return;
    ClaimMark mark(id);
    if (json_quest::reward_type(id) == "resource") {
        std::vector<Dict> rewards;
        rewards.push_back(Reward(id));
        engine::Task<Rewards::Grant> grant = Rewards::Get(std::move(rewards));
        // The state has not been touched yet, so leaving here needs no undo.
        if (!(co_await std::move(grant)).all()) co_return;
    }
    Set_claimed(id);
    Sound::Playsfx("reward");
    co_await userData::Save_quest();
    RefreshUI_item(id);
}

void Press_receiveAll() {
    Process_receiveAll().Detach();
}

// The vectors rewards and before are filled together, so index i means the same quest in both and
// in granted.stored.
engine::Task<void> Process_receiveAll() {
    std::vector<Dict> rewards;
    std::vector<std::pair<int, int>> before;
    for (int id : json_quest::ids()) {
        const int state = userData::GetQuest_state(id);
        if (json_quest::type(id) != Quest_tap::focusedTap || state < json_quest::progress_max(id)) continue;
        if (claiming.contains(id)) continue;  // its own claim is paying it
        rewards.push_back(Reward(id));
        before.emplace_back(id, state);
        // Has to follow the lines that record the old state, which it overwrites.
        Set_claimed(id);
        RefreshUI_item(id);
    }
    if (rewards.empty()) co_return;
    engine::Task<Rewards::Grant> grant = Rewards::Get(std::move(rewards));
    const Rewards::Grant granted = co_await std::move(grant);
    // Every quest whose reward was not paid can be claimed again.
    for (size_t i = 0; i < before.size(); ++i)
        if (!granted.stored[i]) {
            // Puts back the exact number from before the claim: a repeat quest with goal 5 that
            // went from 5 to 0 returns to 5.
            userData::SetQuest_state(before[i].first, before[i].second);
            RefreshUI_item(before[i].first);
        }
    // With nothing paid, all states are back at their old values and there is no change to save.
    // After a partly stored grant the save covers claimed and restored quests together.
    if (granted.none()) co_return;
    userData::Save_quest().Detach();
}

}  // namespace qm::Quest
