#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The artifact-set table (array "artifact_set"): the set bonuses. Typed rows: "stat_type"
// (text), "stat_amount" (sheet float) and the text id "name_id". Nothing in the game reads it
// yet.
namespace qm::json_artifact_set {

inline SheetRows<sheet_row> data;
inline const engine::StartValues startValues{data};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

std::string name(int id);
std::string stat_type(int id);
float stat_amount(int id);
// Empties the rows.
void New();

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_artifact_set
