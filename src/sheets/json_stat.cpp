/*
 * Copies used rows into a text table keyed by the id cell's own text, in a loop of its own, and
 * stops at the first fault. Rows stored before that fault remain in data.
 */
#include "sheets/json_stat.h"

#include <fmt/format.h>

namespace qm::json_stat {
namespace {

constexpr sheet::Column kColumns[] = {
    {"max_level", "max_level"}, {"cost_default", "cost_default"}, {"increase", "increase"},
    {"type", "type"},           {"upgrade", "upgrade"},
};

}  // namespace

bool Load(SheetArray& rows) {
    sheet::Columns columns(rows, kColumns);
    int idColumn = rows.Column("id");
    int useColumn = rows.Column("use");
    for (size_t i = 0; i < rows.size(); ++i) {
        const SheetRow& row = rows.Row(i);
        if (!row.NonEmpty(useColumn)) continue;
        const std::string_view* id = row.Get(idColumn);
        if (!id) {
            rows.Fault(i, "a used row without \"id\"; loading stops");
            return false;
        }
        // Ids compare as text: "1" and "01" are two entries.
        if (data.contains(std::string(*id))) {
            rows.Fault(i, fmt::format("repeated id \"{}\"; loading stops", *id));
            return false;
        }
        sheet_text_row record(columns.keys());
        columns.CopyText(row, record);
        data.emplace(std::string(*id), std::move(record));
    }
    return true;
}

// Load refuses ids already in data, so loading the same sheet again needs this call in between.
void Clear() {
    data.clear();
}

}  // namespace qm::json_stat
