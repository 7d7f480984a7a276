#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/json_gear.h"
#include "sheets/sheet_row.h"

// The artifact-set table (array "artifact_set"): the set bonuses. Typed rows: "stat_type"
// (text), "stat_amount" (sheet float) and the text id "name_id". Nothing in the game reads it
// yet.
namespace qm::json_artifact_set {

inline SheetRows<sheet_row> data;
inline const engine::StartValues startValues{data};
inline constexpr json_gear::Rows artifact_set_rows{data, "json_artifact_set"};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

inline constexpr auto name = &json_gear::name<artifact_set_rows>;
inline constexpr auto stat_type = &json_gear::stat_type<artifact_set_rows>;
float stat_amount(int id);
// Empties the rows.
void New();

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_artifact_set
