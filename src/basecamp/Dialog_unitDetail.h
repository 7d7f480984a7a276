#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"
#include "playerdata/userData.h"

// The lobby's detail panel "window/dialog_unitDetail" of one owned unit or life tower: name,
// description, icon and grade, the stored stats, target type and placement price, and for
// units the level row, the grade bonuses and the part slots; the level-stone and grade-stone
// balances and the in-deck badge. It also runs the unit's level-up (paid in "stone_spirit")
// and grade-up (paid in "stone_unique"). A static module; its set-up runs on first use.
namespace qm::Dialog_unitDetail {

inline int selected_unique_id = -1;       // the unit id shown
inline std::string window_type = "unit";  // "unit" or "lifetower"
inline const engine::StartValues startValues{selected_unique_id, window_type};
inline const std::vector<std::string> resource_names = {"stone_unique", "stone_spirit"};

engine::GameObject* tr();

void Show(int unit_id);
void Hide();
bool isShow();
void SetUI();
void SetUI_part();
void Press_close();
// Opens the part picker for the shown unit and the slot.
void Press_part(int slot_id);
// Opens the placement dialog for the shown unit.
void Press_equip();

void SetUI_name();
void SetUI_icon();
void SetUI_stats();
void SetUI_stats_hp(const userData::ItemStats& stats);
void SetUI_stats_atk(const userData::ItemStats& stats);
void SetUI_stats_atk_speed(const userData::ItemStats& stats);
void SetUI_stats_range(const userData::ItemStats& stats);
void SetUI_stats_critical_rate(const userData::ItemStats& stats);
void SetUI_stats_move_speed(const userData::ItemStats& stats);
void SetUI_stats_produce_life(const userData::ItemStats& stats);
void SetUI_stats_enemy_slow(const userData::ItemStats& stats);
// The amounts of the attack-speed and move-speed rows, which the in-battle panel writes the
// same way: "1 / " and the cool-down in the invariant culture's shortest form, highlighted,
// then "s"; text 7062 for a unit that stands still (a tower or a life tower), else text
// 7061, not highlighted.
std::string AttackSpeedText(float cool_atk);
std::string MoveSpeedText(bool still);
void SetUI_grade();
void SetUI_level();
void SetUI_gradeBuff();
void SetUI_targetType();
void SetUI_installPrice();
engine::Task<void> SetUI_resource();
void SetUI_equipBadge();

// Level-up and grade-up.
int price_levelup();
int price_gradeup();
// Draws both buttons; each finishes when its balance arrives.
void SetUI_btns();
engine::Task<void> SetUI_btnLevelup();
engine::Task<void> SetUI_btnGradeup();
engine::Task<void> Press_levelup();
engine::Task<void> Press_gradeup();

}  // namespace qm::Dialog_unitDetail
