#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The tutorial table (array "tutorial"): the chain of the in-battle tutorial's steps. Text
// rows: "next" (the following step; "end" or empty ends the chain), "tale" (empty selects
// the step's tale panel) and "desc_id" (the text id of the step's text).
namespace qm::json_tutorial {

inline SheetRows<sheet_text_row> data;
inline const engine::StartValues startValues{data};

// Loads the rows whose "id" is non-empty; a repeated id is logged and is a sheet error.
bool Load(SheetArray& rows);

// The next step's id; -1 when the step has no row or its "next" is empty or "end".
int next_id(int id);
// The step's text (the row must exist).
std::string desc(int id);
// True when the step has a row whose "tale" is present and empty; writes a debug line.
bool isTale(int id);

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_tutorial
