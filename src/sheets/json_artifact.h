#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/json_gear.h"
#include "sheets/sheet_row.h"

// The artifact table (array "artifact"). Typed rows: the texts "stat_type" (the stat key
// raised), "stat_amount" (a rate with "%", else an amount), "stat_target" ("all" or unit
// ids), the pair cells "upgrade_level" and "grade_1..6" (kind_upgrade-row-id), the integers
// "set_code" and "level_id_max" (-1 for an empty cell) and the text id "name_id". Accessors
// need an existing row; a miss logs an error and answers 0, "" or -1 for an id.
namespace qm::json_artifact {

inline SheetRows<sheet_row> data;
inline const engine::StartValues startValues{data};
inline constexpr json_gear::Rows artifact_rows{data, "json_artifact"};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

inline constexpr auto name = &json_gear::name<artifact_rows>;
inline constexpr auto stat_type = &json_gear::stat_type<artifact_rows>;
// "stat_amount" as a sheet float: -1 when empty, 0.15 for the text 15%.
inline constexpr auto stat_amount = &json_gear::stat_amount<artifact_rows>;
// "rate" when "stat_amount" holds "%", else "amount".
inline constexpr auto increase_type = &json_gear::increase_type<artifact_rows>;
inline constexpr auto targets = &json_gear::targets<artifact_rows>;  // "stat_target"
int setcode(int id);                                                 // "set_code"
inline constexpr auto upgrade_id_level = &json_gear::upgrade_id_level<artifact_rows>;
inline constexpr auto level_reward_type = &json_gear::level_reward_type<artifact_rows>;
inline constexpr auto level_reward_amount = &json_gear::level_reward_amount<artifact_rows>;
// The upgrade row id of the pair cell "grade_" + gradeId; -1 when it cannot be read.
inline constexpr auto upgrade_id_grade = &json_gear::upgrade_id_grade<artifact_rows>;
// The kind and the second piece (as text) of the pair cell "grade_" + gradeId.
inline constexpr auto buff_type = &json_gear::buff_type<artifact_rows>;
inline constexpr auto buff_amount = &json_gear::buff_amount<artifact_rows>;
inline constexpr auto levelId_max = &json_gear::levelId_max<artifact_rows>;
// Empties the rows, not the indexes.
void New();

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_artifact
