#pragma once

#include <vector>

// Quest progress: the hooks through which game code reports the events that quests count,
// one hook per progress type of the quest sheet. A hook advances every open quest of its type
// (and, for the clear types, of the stage cleared), marks a quest finished at its goal (toast,
// daily or weekly mission counter) and, outside a battle, saves the quest group and
// re-evaluates the lobby's quest badge. Inside a battle the hooks change memory only; the
// battle's tear-down saves the group. Resets, claims and the quest window live elsewhere.
// Static state, main thread only.
namespace qm::Quest {

// At least one quest of any type is finished and not yet claimed (the badge
// "window/hud/top/btn_quest/new" under the interface root shows exactly this).
inline bool isNew = false;

// The progress step of one quest: +1 when the quest is open and its stage target matches
// (a target_value below 0 means "no stage"; a quest target of -1 means "any stage"). False
// for an id the sheet lacks, a claimed quest and one already at its goal; true otherwise.
// Finishing a quest shows "Quest completed", and a daily or weekly one adds 1 to its mission
// counter and starts saving the player statistics at once, even during a battle.
bool Progress(int id, int target_value);
// The hook body: the progress step of every id in list order; when one answered true and no
// battle is being played, starts saving the quest group (not awaited) and re-evaluates the
// badge.
void Set_progress(const std::vector<int>& ids, int target_value);
// Sets isNew (and the badge's active flag) from the first quest, in sheet order, whose state
// has reached its goal.
void Check_new();

// The hooks. The clear hooks take the cleared stage id (0-based) and count it as stage
// stage_id + 1; the others count one event each.
void Check_kill();
void Check_nickname();
void Check_run();
void Check_towerUpgrade_level();
void Check_towerUpgrade_grade();
void Check_clearGeneral(int stage_id);
void Check_clearTiny(int stage_id);
void Check_clearBoss(int stage_id);
void Check_adwatch();
void Check_clearStage();
void Check_openbox_unit();
void Check_openbox_magicstone();
void Check_openbox_part();

}  // namespace qm::Quest
