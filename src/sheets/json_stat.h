#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The stat table (array "stat"): loaded with the data sheet and read by nothing in the game;
// it still matters, because a fault in it stops the data sheet's loading. `data` maps the
// row's "id" text, unconverted, to a text row of "max_level", "cost_default", "increase",
// "type" and "upgrade".
namespace qm::json_stat {

inline tsl::ordered_map<std::string, sheet_text_row> data;
inline const engine::StartValues startValues{data};

// Loads the rows whose "use" is non-empty; such a row without an "id" cell, or a repeated id,
// is a sheet error.
bool Load(SheetArray& rows);

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_stat
