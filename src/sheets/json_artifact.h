#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The artifact table (array "artifact"). Typed rows: the texts "stat_type" (the stat key
// raised), "stat_amount" (a rate with "%", else an amount), "stat_target" ("all" or unit
// ids), the pair cells "upgrade_level" and "grade_1..6" (kind_upgrade-row-id), the integers
// "set_code" and "level_id_max" (-1 for an empty cell) and the text id "name_id". Accessors
// need an existing row; a miss logs an error and answers 0, "" or -1 for an id.
namespace qm::json_artifact {

inline SheetRows<sheet_row> data;
inline const engine::StartValues startValues{data};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

std::string name(int id);
std::string stat_type(int id);
// "stat_amount" as a sheet float: -1 when empty, 0.15 for the text 15%.
float stat_amount(int id);
// "rate" when "stat_amount" holds "%", else "amount".
std::string increase_type(int id);
std::string targets(int id);  // "stat_target"
int setcode(int id);          // "set_code"
int upgrade_id_level(int id);
std::string level_reward_type(int id);
float level_reward_amount(int id);
// The upgrade row id of the pair cell "grade_" + gradeId; -1 when it cannot be read.
int upgrade_id_grade(int id, int gradeId);
// The kind and the second piece (as text) of the pair cell "grade_" + gradeId.
std::string buff_type(int id, int gradeId);
std::string buff_amount(int id, int gradeId);
int levelId_max(int id);
// Empties the rows, not the indexes.
void New();

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_artifact
