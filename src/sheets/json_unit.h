#pragma once

#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The unit table (array "unit"): design values of every tower, soldier and life tower. Typed
// rows under their stored keys: the stats as floats ("hp", "atk", "cool_atk", "range",
// "splash_radius", "move_speed", "critical_rate", "bullet_speed", "atk_double_chance",
// "produce_life", "produce_gem", "enemy_slow", "bounce_chance", "stun"; -1 for an empty cell),
// the integers "dir", "part_slot", "level_id_max", "price_spawn", "place_width",
// "price_upgrade_0..2", "upgrade_max" (-1 for an empty cell), the pair cells "grade_0..6",
// "upgrade_level" and "upgrade_0..2" and the texts "range_type", "target_type", "type" (absent
// when the cell is), and the text ids "name_id", "desc_id". Readers such as the item generator
// also take values straight from `data`. Accessors that take a unit id need its row; a
// missing row logs an error and answers 0, "", false or -1 for an id.
namespace qm::json_unit {

inline SheetRows<sheet_row> data;
// Ids of the loaded rows whose type is not "lifetower", in load order.
inline std::vector<int> ids_unit;
// Ids of the loaded rows whose type is "lifetower", in load order.
inline std::vector<int> ids_lifetower;
inline const engine::StartValues startValues{data, ids_unit, ids_lifetower};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

std::string name(int id);
std::string desc(int id);
std::string type(int id);
float hp(int id);
float atk(int id);
float cool_atk(int id);
float range(int id);
float move_speed(int id);
float critical_rate(int id);
float splash_radius(int id);
float bullet_speed(int id);
float produce_life(int id);
float produce_gem(int id);
float bounce_chance(int id);
float enemy_slow_amount(int id);  // "enemy_slow"
float stun(int id);               // 0 when negative (so also for an empty cell)
int price_spawn(int id);
int place_width(int id);
int part_slot_count(int id);  // "part_slot"
int levelId_max(int id);      // "level_id_max", 0 for an empty cell
int dirWay(int id);           // "dir": 2 or 4 facings; 0 or less cannot be turned
bool Has_direction(int id);   // "dir" above 0
std::string range_type(int id);
std::string target_type(int id);
bool isTarget_fly(int id);  // "target_type" holds "fly" or "both"
// The upgrade row id of the pair cell "grade_" + gradeId (0 to 6); -1 when it cannot be read.
int upgrade_id_grade(int id, int gradeId);
// The upgrade row id of the pair cell "upgrade_level"; -1 when it cannot be read.
int upgrade_id_level(int id);
// The stat key and amount of the per-level upgrade row.
std::string level_reward_type(int id);
float level_reward_amount(int id);
// The three in-battle upgrade cards, slots 0 to 2: {"type", "id", "price", "upgrade_max",
// "usage": 0} for a card, {"type": "NULL"} for an empty slot (or one that cannot be read).
std::vector<Dict> getIngame_upgradeCards(int id);

// Empties the table and its indexes (before a full load).
void Clear();

}  // namespace qm::json_unit
