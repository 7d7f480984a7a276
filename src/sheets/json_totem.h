#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/json_gear.h"
#include "sheets/sheet_row.h"

// The totem table (array "totem"). Typed rows: the pair cell "stat" (stat key and amount,
// joined by "_"), the integer "level_id_max" (from the column "levelid_max"; -1 for an empty
// cell), the pair cells "grade_1..6" and the text id "name_id". Totems are never granted, so
// little reads it. Accessors need an existing row; a miss logs an error and answers 0 or "".
namespace qm::json_totem {

inline SheetRows<sheet_row> data;
inline const engine::StartValues startValues{data};
inline constexpr json_gear::Rows totem_rows{data, "json_totem"};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

inline constexpr auto name = &json_gear::name<totem_rows>;
std::string stat_type(int id);          // the first piece of "stat"
float stat_amount(int id);              // the second piece as a number (no rate; malformed 0)
std::string level_reward_type(int id);  // the same as stat_type
float level_reward_amount(int id);      // the same as stat_amount
inline constexpr auto buff_type = &json_gear::buff_type<totem_rows>;  // the first piece of "grade_" + n
inline constexpr auto buff_amount =
    &json_gear::buff_amount<totem_rows>;  // the second piece of "grade_" + n, as text
inline constexpr auto levelId_max = &json_gear::levelId_max<totem_rows>;
// Empties the rows.
void New();

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_totem
