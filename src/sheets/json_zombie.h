#pragma once

#include <string>
#include <vector>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The enemy table (array "zombie"): every enemy kind. Typed rows: the floats "range",
// "move_speed" (already the game's speed, a tenth of the sheet's), "atk_weight", "hp_weight",
// "cool_attack" (-1, or -0.1 for the speed, when the cell is empty), the texts "boss",
// "desc_resistance" and "skill" (absent when the cell is), and the text ids "name_id",
// "desc_id", "desc_speed_id", "desc_hp_id". Accessors need an existing row; a miss logs an
// error and answers 0, "", false or an empty list.
namespace qm::json_zombie {

inline SheetRows<sheet_row> data;
inline const engine::StartValues startValues{data};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is a sheet error.
bool Load(SheetArray& rows);

float range(int id);
float move_speed(int id);
float atk_weight(int id);
float hp_weight(int id);
float cool_attack(int id);
bool is_boss(int id);  // "boss" non-empty
std::string name(int id);
std::string desc(int id);
std::string desc_move_speed(int id);  // text of "desc_speed_id"
std::string desc_hp(int id);          // text of "desc_hp_id"
std::string desc_resistance(int id);  // shown unchanged; "" hides the line
// "skill" split at ",", empty pieces kept (an empty cell gives [""]); new on each call.
std::vector<std::string> skills(int id);

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_zombie
