#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The totem table (array "totem"). Typed rows: the pair cell "stat" (stat key and amount,
// joined by "_"), the integer "level_id_max" (from the column "levelid_max"; -1 for an empty
// cell), the pair cells "grade_1..6" and the text id "name_id". Totems are never granted, so
// little reads it. Accessors need an existing row; a miss logs an error and answers 0 or "".
namespace qm::json_totem {

inline SheetRows<sheet_row> data;
inline const engine::StartValues startValues{data};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

std::string name(int id);
std::string stat_type(int id);           // the first piece of "stat"
float stat_amount(int id);               // the second piece as a number (no rate; malformed 0)
std::string level_reward_type(int id);   // the same as stat_type
float level_reward_amount(int id);       // the same as stat_amount
std::string buff_type(int id, int n);    // the first piece of "grade_" + n
std::string buff_amount(int id, int n);  // the second piece of "grade_" + n, as text
int levelId_max(int id);
// Empties the rows.
void New();

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_totem
