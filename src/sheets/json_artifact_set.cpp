#include "sheets/json_artifact_set.h"

#include "sheets/json.h"

namespace qm::json_artifact_set {
namespace {

constexpr std::string_view kTable = "json_artifact_set";
using sheet::Read;
constexpr sheet::Column kColumns[] = {
    {"stat_type", "stat_type", Read::Text},
    {"stat_amount", "stat_amount", Read::SheetFloat},
    {"label_name_id", "name_id", Read::WholeNumber},
};

const sheet_row* Row(int id) {
    return sheet::Find(data, id, kTable);
}

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    sheet::LoadResult r = sheet::LoadRows(rows, data, kColumns, rule, sheet::kAdmitAll, sheet::kNoIndex);
    sheet::Report(!data.empty(), "! json artifact set complete",
                  "<color=orange>:: error. json artifact set</color>");
    return r.ok;
}

std::string name(int id) {
    const sheet_row* row = Row(id);
    return row ? json::strUI(sheet::Int(row, "name_id", kTable)) : "";
}
std::string stat_type(int id) {
    return sheet::TextOrEmpty(Row(id), "stat_type");
}
float stat_amount(int id) {
    return sheet::Float(Row(id), "stat_amount", kTable);
}
void New() {
    data.clear();
}
void Clear() {
    data.clear();
}

}  // namespace qm::json_artifact_set
