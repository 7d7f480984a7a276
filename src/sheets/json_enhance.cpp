/*
 * Loads the research lines as text rows and converts their numbers only when an accessor asks.
 * Load also fills ids_byKey, which the accessors taking a research key go through to reach a row.
 * Rows and index must be emptied together before another load.
 */
#include "sheets/json_enhance.h"

#include "core/tool.h"
#include "sheets/json.h"

namespace qm::json_enhance {
namespace {

constexpr std::string_view kTable = "json_enhance";
constexpr sheet::Column kColumns[] = {
    {"key", "key"},
    {"amount", "amount"},
    {"max", "max"},
    {"level_limit", "level_limit"},
    {"label_name_id", "name_id"},
    {"label_desc_id", "desc_id"},
};

constexpr sheet::Table<sheet_text_row> kRows{data, kTable};

}  // namespace

bool Load(SheetArray& rows) {
    // An absent "id" counts as 0 and a repeat stops the load, so at most one row may leave it out.
    sheet::LoadRule rule{.needsId = false, .stopOnRepeat = true, .duplicatedLine = ""};
    int keyColumn = rows.Column("key");
    auto admit = [&](size_t i, const SheetRow& row, int) {
        if (row.Present(keyColumn)) return true;
        rows.Fault(i, "a used row without \"key\"; loading stops");
        return false;
    };
    auto index = [](int id, const sheet_text_row& record, const SheetRow&) {
        // try_emplace keeps the first id of a repeated key; later rows stay reachable by id only.
        ids_byKey.try_emplace(sheet::TextOrEmpty(&record, "key"), id);
    };
    sheet::LoadResult r = sheet::LoadRows(rows, data, kColumns, rule, admit, index);
    if (!r.ok) return false;
    if (data.empty()) tool::tshow("! ERROR. json enhance");
    return true;
}

std::string key(int id) {
    return kRows.Text(id, "key");
}
std::string name(int id) {
    return kRows.Label(id, "name_id");
}
std::string desc(int id) {
    return kRows.Label(id, "desc_id");
}
int level_limit(int id) {
    std::string t = kRows.Text(id, "level_limit");
    return t.empty() ? 0 : tool::ToInt(t);
}
// A missing row also reads as empty text, so it too answers 9999 after the logged error.
int max(int id) {
    std::string t = kRows.Text(id, "max");
    return t.empty() ? 9999 : tool::ToInt(t);
}
int id_byKey(std::string_view key) {
    auto it = ids_byKey.find(std::string(key));
    return it == ids_byKey.end() ? 0 : it->second;
}
float amount(std::string_view key) {
    std::string t = kRows.Text(id_byKey(key), "amount");
    return t.empty() ? -1.0f : tool::getSheetValueToFloat(t);
}
// Unlike the overload by id, an empty cell gives -1 here, not 9999.
int max(std::string_view key) {
    std::string t = kRows.Text(id_byKey(key), "max");
    return t.empty() ? -1 : tool::ToInt(t);
}

void Clear() {
    data.clear();
    ids_byKey.clear();
}

}  // namespace qm::json_enhance
