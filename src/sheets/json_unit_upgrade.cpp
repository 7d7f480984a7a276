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

const sheet_row* Row(int id) {
    return sheet::Find(data, id, kTable);
}

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = "! ERROR. DUPLICATED UNIT ID : "};
    sheet::LoadResult r = sheet::LoadRows(rows, data, kColumns, rule, sheet::kAdmitAll, sheet::kNoIndex);
    sheet::Report(!data.empty(), "@ JSON UPGRADE LOAD COMPLETE", "!:: ERROR. JSON UPGRADE LOAD FAIL</color>");
    return r.ok;
}

std::string upgrade_key(int id) {
    return sheet::TextOrEmpty(Row(id), "buff_key");
}

float upgrade_amount(int id) {
    return tool::getSheetValueToFloat(sheet::TextOrEmpty(Row(id), "buff_amount"));
}

std::string increase_type(int id) {
    return sheet::TextOrEmpty(Row(id), "buff_amount").find('%') != std::string::npos ? "rate" : "amount";
}

std::string name(int id) {
    const sheet_row* row = Row(id);
    return row ? json::strUI(sheet::Int(row, "name_id", kTable)) : "";
}

std::string desc(int id) {
    const sheet_row* row = Row(id);
    return row ? json::strUI(sheet::Int(row, "desc_id", kTable)) : "";
}

void Clear() {
    data.clear();
}

}  // namespace qm::json_unit_upgrade
