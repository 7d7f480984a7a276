#include "meta/Quest.h"

#include "core/Toast.h"
#include "core/states.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quests.h"
#include "sheets/json_quest.h"

namespace qm::Quest {
namespace {

constexpr const char* kBadgePath = "window/hud/top/btn_quest/new";

}  // namespace

bool Progress(int id, int target_value) {
    if (!json_quest::data.contains(id)) return false;
    const int goal = json_quest::progress_max(id);
    const int state = userData::GetQuest_state(id);
    if (state < 0 || state >= goal) return false;

    const int questTarget = json_quest::target_value(id);
    if (target_value < 0 || questTarget == -1 || questTarget == target_value) userData::SetQuest_increase(id);
    if (userData::GetQuest_state(id) < goal) return true;

    Toast::Show("Quest completed", "positive");
    const std::string type = json_quest::type(id);
    if (type == "daily" || type == "weekly") {
        if (type == "daily")
            userData::IncreaseQuest_state_dailyMission();
        else
            userData::IncreaseQuest_state_weeklyMission();
        userData::Save_player_stats().Detach();
    }
    return true;
}

void Set_progress(const std::vector<int>& ids, int target_value) {
    bool advanced = false;
    for (int id : ids)
        if (Progress(id, target_value)) advanced = true;
    if (!advanced || states::isIngamePlay) return;
    userData::Save_quest().Detach();
    Check_new();
}

void Check_new() {
    isNew = false;
    for (const auto& [id, row] : json_quest::data)
        if (userData::GetQuest_state(id) >= json_quest::progress_max(id)) {
            isNew = true;
            break;
        }
    if (engine::GameObject* root = v::trUI_new())
        if (engine::GameObject* badge = engine::Get(*root, kBadgePath)) badge->SetActive(isNew);
}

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
void Check_clearStage() {
    Set_progress(json_quest::ids_clearStage, -1);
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

}  // namespace qm::Quest
