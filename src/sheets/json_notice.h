#pragma once

#include <optional>
#include <vector>

#include "core/Value.h"
#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The notice table, filled from the notice sheet's array "notice": per notice id a text row
// with "date" ("yyyy.M.d"), "type" ("update" marks an update notice), "VERSION" and the notice
// text under each stored language key. The notice window and the newest-notice popup read it.
namespace qm::json_notice {

inline SheetRows<sheet_text_row> data;
// The loaded notice ids in load order.
inline std::vector<int> ids;
// The largest loaded notice id; 0 before loading and when no id is positive.
inline int last_id = 0;
inline const engine::StartValues startValues{data, ids, last_id};

// Loads the rows whose "id" is non-empty; a repeated id is logged and is a sheet error.
bool Load(SheetArray& rows);

// A new record of a notice: "date" (instant of the "yyyy.M.d" date), "content" (the text in
// the current language, no English fallback), "type" (text) and "VERSION" (float). Empty,
// with an error line, for an id that is not loaded or a date of another form.
std::optional<Dict> GetItem(int id);
// GetItem of last_id.
std::optional<Dict> GetLastItem();

// Empties the table and its indexes (before a full load).
void Clear();

}  // namespace qm::json_notice
