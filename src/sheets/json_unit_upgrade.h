#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The upgrade table (array "upgrade"): the stat bonuses, upgrade rows, that the unit and gear
// sheets name through pair cells. Typed rows: "buff_key" (the stat key raised) and
// "buff_amount" (texts), "name_id" and "desc_id" (text ids; "##" in the description stands for
// the amount). Read-only after loading.
namespace qm::json_unit_upgrade {

inline SheetRows<sheet_row> data;
inline const engine::StartValues startValues{data};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

// The stat key the row raises ("buff_key").
std::string upgrade_key(int id);
// "buff_amount" as a sheet float: -1 when empty, a rate (number times 0.01) with "%".
float upgrade_amount(int id);
// "rate" when "buff_amount" holds "%", else "amount".
std::string increase_type(int id);
std::string name(int id);
std::string desc(int id);

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_unit_upgrade
