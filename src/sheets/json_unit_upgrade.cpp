/*
 * Holds the upgrade rows that other sheets refer to by id and reads their amounts. The amount
 * stays text after loading, because upgrade_amount and increase_type each take a different part of
 * its meaning from it.
 */
#include "sheets/json_unit_upgrade.h"

#include "core/tool.h"
#include "sheets/json.h"

namespace qm::json_unit_upgrade {
namespace {

constexpr std::string_view kTable = "json_unit_upgrade";
using sheet::Read;
constexpr sheet::Column kColumns[] = {
    {"buff_key", "buff_key", Read::Text},
    {"buff_amount", "buff_amount", Read::Text},
    {"label_name_id", "name_id", Read::WholeNumber},
    {"label_desc_id", "desc_id", Read::WholeNumber},
};

constexpr sheet::Table<sheet_row> kRows{data, kTable};

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = "! ERROR. DUPLICATED UNIT ID : "};
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::LoadComplete, "UPGRADE"});
}

std::string upgrade_key(int id) {
    return kRows.Text(id, "buff_key");
}

// Converts on each call: "5" gives 5, and "5%" gives 0.05. The two differ in meaning, so pair the
// result with increase_type, which answers "amount" for the first and "rate" for the second.
float upgrade_amount(int id) {
    return kRows.SheetFloat(id, "buff_amount");
}

std::string increase_type(int id) {
    return kRows.IncreaseType(id, "buff_amount");
}

std::string name(int id) {
    return kRows.Label(id, "name_id");
}

std::string desc(int id) {
    return kRows.Label(id, "desc_id");
}

void Clear() {
    data.clear();
}

}  // namespace qm::json_unit_upgrade
