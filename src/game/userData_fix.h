#pragma once

#include "engine/Task.h"

// The dated migrations: they bring player data written by older versions of the game up to the
// current key set, in memory, after every load of the player data. Each one is named after the
// day it was written, tests the data itself and changes only what still has the old form, so
// running all of them at every start (and after every reload) is correct and a second run
// changes nothing. Only the steps that say so store anything; every other change reaches
// storage with the next save of its group.
//
// Three forms: immediate (returns when done), awaited (the run waits for it) and started (the
// run starts it and goes on; it finishes by itself after its own waits). A failure (a missing
// key, a value of another kind) inside an immediate or awaited step ends the run with an error
// line and keeps the changes made so far; one inside a started step ends only that step.
// Main thread only.
namespace qm::userData_fix {

// Starts the run and returns at its first wait that does not complete at once; the rest goes
// on from the main loop. Called once the player data has been loaded (start-up and reload).
void Fix();
// The run itself, for a caller that wants to know when its immediate and awaited steps have
// ended (the started ones may still be running then). Never throws: failures are logged.
engine::Task<void> Run();

// --- 2024 ---

// Owned units gain "enemy_slow_amount": 0.2 for unit 23, 0 for every other unit.
void Fix_20241205();
// "map_infinite" = 0 in the statistics; "source_battle" = "0" in the device settings.
void Fix_20241217();
// Every owned item gains "bullet_count" = 1; owned artifacts "grade_id" and "level_id" = 0.
void Fix_20241224();
// "install_date_estimated" = 0 in the statistics.
void Fix_20241226();
// "inapp_purchase_count" = "0" in the device settings (completes at once).
engine::Task<void> Fix_20241227();
// "purchased_count" = 0 in the statistics.
void Fix_20241228();
// "last_logined_date" = the trusted today minus the account's join period in days, when
// missing; owned artifacts that the artifact sheet lacks are removed.
engine::Task<void> Fix_20241229();
// "is_received_referral_reward" = 0; the key-value-store copies of the two retired referral
// flags are deleted.
void Fix_20241231();

// --- 2025 ---

// "is_used_my_referralcode" = 0 in the statistics.
void Fix_20250101();
// "is_minimap" = "f" in the device settings.
void Fix_20250116();
// Grade-stone merge: the rare, epic and legend stones into "stone_unique" and their powders
// into "powder_stone_unique" on the backend, in one request that sets every balance it moves,
// which the backend applies whole or not at all. A kill, a lost
// answer or a refusal at any moment leaves either the old balances or the merged ones, so the
// next start finds nothing left to move and nothing is paid twice.
engine::Task<void> Fix_20250119();
// Unit 16's "atk" = 0; "map_tiny" = -1 and "selected_map_tiny_stage_id" = 0 (completes at once).
engine::Task<void> Fix_20250121();
// Owned units gain "stun", "produce_life" and "produce_gem" from the unit sheet (completes at
// once).
engine::Task<void> Fix_20250123();
// "last_shop_date" = the trusted today minus 100 days, when missing.
engine::Task<void> Fix_20250126();
// Credits the stage-target quests of the stages already cleared on the general and tiny maps,
// and gives quests 37 to 39 the progress of quest 36 when they have none (completes at once).
// Quests that count every clear are not credited, so a restart earns nothing.
engine::Task<void> Fix_20250201();
// Research "enemy_speed_reduce" is raised to the level of the old "enemy_slow_amount".
void Fix_20250207();
// Unit 23's "atk" and "cool_atk" = 0.
void Fix_20250214();
// "map_boss" = -1 and "selected_map_boss_stage_id" = 0 in the statistics.
void Fix_20250218();
// Range parts above 0.1 have their "stat_amount" scaled by 0.01.
void Fix_20250222();
// Life tower 100 and the "lifetower" category when missing; "SELECTED_LIFETOWER_ID" = 100 and
// "LIFE_TOWER_SLOT_0".."LIFE_TOWER_SLOT_5" = -1 when missing; "base_deco_id" removed.
void Fix_20250408();
// Owned magic stones without "stone_id" (keyed by their stone id) move to new unique ids with
// "stone_id" and "id" set to the old key.
void Fix_20250509();
// Removes the retired unit 22 and replaces it in every unit deck; saves the owned items and the
// decks it changed, and only then grants the 10000 gems, so a restart cannot grant them twice.
engine::Task<void> Fix_20250515();
// Removes the progress of quests that the quest sheet no longer holds.
void Fix_20250602();
// Unit 11 gains "atk_double_chance" = 0.2.
void Fix_20250610();
// Every pending unit gains "atk_double_chance" = 0.2.
void Fix_20250610_1();
// Owned parts in the old form (a record with the retired "equipped" flag, keyed by its part id)
// move to new unique ids, and the units' part slots follow them; slots that name no owned part
// are emptied. Saves the owned items when it moved a part.
engine::Task<void> Fix_20250611();
// Pending parts move into the owned parts under new unique ids, with the owned items' "bullet_count";
// saves both item groups.
engine::Task<void> Fix_20250611_1();
// Owned magic stones with "stone_id" but no "id" gain "id".
void Fix_20250615();
// Pending units keyed below 0 are removed.
void Fix_20250617();
// Magic-stone slots holding a stone the player no longer owns are emptied.
void Fix_20250619();

}  // namespace qm::userData_fix
