#include "sheets/json_totem.h"

#include "core/tool.h"
#include "sheets/json.h"

namespace qm::json_totem {
namespace {

constexpr std::string_view kTable = "json_totem";
using sheet::Read;
constexpr sheet::Column kColumns[] = {
    {"stat", "stat", Read::Text},
    {"levelid_max", "level_id_max", Read::SheetInt},
    {"grade_1", "grade_1", Read::Text},
    {"grade_2", "grade_2", Read::Text},
    {"grade_3", "grade_3", Read::Text},
    {"grade_4", "grade_4", Read::Text},
    {"grade_5", "grade_5", Read::Text},
    {"grade_6", "grade_6", Read::Text},
    {"label_name_id", "name_id", Read::WholeNumber},
};

const sheet_row* Row(int id) {
    return sheet::Find(data, id, kTable);
}

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    sheet::LoadResult r = sheet::LoadRows(rows, data, kColumns, rule, sheet::kAdmitAll, sheet::kNoIndex);
    sheet::Report(!data.empty(), "! json TOTEM complete", "<color=orange>:: error. json TOTEM</color>");
    return r.ok;
}

std::string name(int id) {
    const sheet_row* row = Row(id);
    return row ? json::strUI(sheet::Int(row, "name_id", kTable)) : "";
}
std::string stat_type(int id) {
    auto pair = sheet::Pair(Row(id), "stat", kTable, id);
    return pair ? pair->first : "";
}
float stat_amount(int id) {
    auto pair = sheet::Pair(Row(id), "stat", kTable, id);
    return pair ? tool::ToFloat(pair->second) : 0.0f;
}
std::string level_reward_type(int id) {
    return stat_type(id);
}
float level_reward_amount(int id) {
    return stat_amount(id);
}
std::string buff_type(int id, int n) {
    auto pair = sheet::Pair(Row(id), sheet::GradeKey(n), kTable, id);
    return pair ? pair->first : "";
}
std::string buff_amount(int id, int n) {
    auto pair = sheet::Pair(Row(id), sheet::GradeKey(n), kTable, id);
    return pair ? pair->second : "";
}
int levelId_max(int id) {
    return sheet::Int(Row(id), "level_id_max", kTable);
}
void New() {
    data.clear();
}
void Clear() {
    data.clear();
}

}  // namespace qm::json_totem
