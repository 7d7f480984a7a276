#include "sheets/json_artifact.h"

#include "core/tool.h"
#include "sheets/json.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::json_artifact {
namespace {

constexpr std::string_view kTable = "json_artifact";
using sheet::Read;
constexpr sheet::Column kColumns[] = {
    {"stat_type", "stat_type", Read::Text},
    {"stat_amount", "stat_amount", Read::Text},
    {"stat_target", "stat_target", Read::Text},
    {"set_code", "set_code", Read::SheetInt},
    {"level_id_max", "level_id_max", Read::SheetInt},
    {"upgrade_level", "upgrade_level", Read::Text},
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
    sheet::Report(!data.empty(), "! json artifact complete", "<color=orange>:: error. json artifact</color>");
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
    return tool::getSheetValueToFloat(sheet::TextOrEmpty(Row(id), "stat_amount"));
}
std::string increase_type(int id) {
    return sheet::TextOrEmpty(Row(id), "stat_amount").find('%') != std::string::npos ? "rate" : "amount";
}
std::string targets(int id) {
    return sheet::TextOrEmpty(Row(id), "stat_target");
}
int setcode(int id) {
    return sheet::Int(Row(id), "set_code", kTable);
}
int upgrade_id_level(int id) {
    return sheet::PairId(Row(id), "upgrade_level", kTable, id);
}
std::string level_reward_type(int id) {
    return json_unit_upgrade::upgrade_key(upgrade_id_level(id));
}
float level_reward_amount(int id) {
    return json_unit_upgrade::upgrade_amount(upgrade_id_level(id));
}
int upgrade_id_grade(int id, int gradeId) {
    return sheet::PairId(Row(id), sheet::GradeKey(gradeId), kTable, id);
}
std::string buff_type(int id, int gradeId) {
    auto pair = sheet::Pair(Row(id), sheet::GradeKey(gradeId), kTable, id);
    return pair ? pair->first : "";
}
std::string buff_amount(int id, int gradeId) {
    auto pair = sheet::Pair(Row(id), sheet::GradeKey(gradeId), kTable, id);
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

}  // namespace qm::json_artifact
