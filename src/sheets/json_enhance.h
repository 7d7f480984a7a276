#pragma once

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The enhance table (array "enhance"): the life-stone research lines. Text rows: "key" (the
// research key, also the key of the player's research level; required in a loaded row),
// "amount", "max", "level_limit", "name_id", "desc_id". Accessors need an existing row; a miss
// logs an error and answers 0 or "".
namespace qm::json_enhance {

inline SheetRows<sheet_text_row> data;
// Research key -> the id of the first loaded row with that key.
inline tsl::ordered_map<std::string, int> ids_byKey;
inline const engine::StartValues startValues{data, ids_byKey};

// Loads the rows whose "use" is non-empty (id: the whole number of "id", 0 when absent); a
// repeated id or a row without "key" is a sheet error.
bool Load(SheetArray& rows);

std::string key(int id);
std::string name(int id);
std::string desc(int id);
int level_limit(int id);  // 0 when empty
int max(int id);          // 9999 when empty
// The id of a research key; 0 for a key not in the table.
int id_byKey(std::string_view key);
// For the row of id_byKey: "amount" as a sheet float, -1 when empty.
float amount(std::string_view key);
// For the row of id_byKey: "max" as a whole number, -1 when empty.
int max(std::string_view key);

// Empties the table and its index (before a full load).
void Clear();

}  // namespace qm::json_enhance
