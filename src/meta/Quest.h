#pragma once

#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// Quests: the hooks through which game code reports the events that quests count (one hook
// per progress type of the quest sheet), the daily and weekly resets, the claims, the lobby's
// quest badge and the quest window "window/dialog_quest" around them. A hook advances every
// open quest of its type (and, for the clear types, of the stage cleared), marks a quest
// finished at its goal (toast, daily or weekly mission counter) and, outside a battle, saves
// the quest group and re-evaluates the badge; inside a battle the hooks change memory only and
// the battle's tear-down saves the group. The window's tabs, rows and mission bar are
// Quest_tap, Quest_items, Quest_item and Quest_mission; the window binds them on its first
// use. Static state, main thread only.
namespace qm::Quest {

// At least one quest of any type is finished and not yet claimed (the badge
// "window/hud/top/btn_quest/new" under the interface root shows exactly this).
inline bool isNew = false;
inline const engine::StartValues startValues{isNew};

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
void Check_purchased();  // progress type "purchase"; only the developer console counts it
void Check_openbox_unit();
void Check_openbox_magicstone();
void Check_openbox_part();

// --- resets ---
// The daily reset: every daily quest back to 0 (claimed ones too), the daily mission counter
// and chest flags removed, the quest group and the player statistics saved, then the day
// stamp "LASTTIME_CHECKED_DAILY" written and saved, then the run hook. Saving before the
// stamp means a quit in between repeats the reset instead of losing it. The lobby's day
// check calls it only when the day stamp is not today.
engine::Task<void> Init_dailyQuest();
// The weekly reset: the same for the weekly quests, counter and flags, ending with the week
// stamp "LASTTIME_CHECKED_WEEKLY"; no run hook.
engine::Task<void> Init_weeklyQuest();

// --- claims ---
// The reward record of a quest: {"item_type": "resource", "item_id", "amount"} from its
// reward cell and amount.
Dict Reward(int id);
// The state a claim leaves: a repeat quest starts again from its state modulo the goal,
// every other quest is -1 (claimed).
void Set_claimed(int id);
// The claim of one finished quest (state above 0 and at its goal; otherwise nothing): pays
// its resource reward through the reward grant, and only when the backend took it sets the
// claimed state, plays "reward", saves the quest group and redraws its row. A refused
// payment leaves the quest claimable (the economy logs the refusal). A second claim of the
// same quest while one runs does nothing.
engine::Task<void> Process_reward(int id);
// The claim-all button: starts Process_receiveAll.
void Press_receiveAll();
// Claims every finished quest of the window's current tab at once (but one whose own claim
// is running): states set and rows redrawn first (so a second press finds nothing), then one
// grant of all rewards and a save of the quest group. When the backend refuses the grant, the
// states are put back and the rows redrawn, so nothing is lost. A tab without finished
// quests grants and saves nothing.
engine::Task<void> Process_receiveAll();

// --- window ---
// The panel "window/dialog_quest" under the interface root, its list content
// "layout/scrollview/viewport/content" and its tab bar "layout/tap"; bound on first use (null
// when the layout lacks them).
engine::GameObject* tr();
engine::GameObject* trContent();
engine::GameObject* trTap();
// The badge object "window/hud/top/btn_quest/new" (null when the HUD lacks it).
engine::GameObject* trNew();
// True while the panel's own object is active.
bool isShow();
// Opens the window: starts Process_show.
void Show();
// Overlay up, badge evaluated, panel shown with its tabs, rows and texts drawn, then the
// lobby's day and week checks (which run the resets when due), then the overlay down.
engine::Task<void> Process_show();
// Evaluates the badge and hides the panel, at once.
void Hide();
// The close buttons: the "click" sound and Hide.
void Press_close();
// Destroys every row (at the end of the frame) and empties the row pool, so the next opening
// builds them again in the language then current.
void Reset();
// Redraws the row of that quest when it is listed, then moves the finished rows to the top.
void RefreshUI_item(int id);
// The balance refresh the economy runs after a change; the window shows no balance, so it
// completes at once and changes nothing.
engine::Task<void> RefreshUI_resource(std::string resourceType);

}  // namespace qm::Quest
