#include "sheets/json_artifact.h"

#include "core/tool.h"
#include "sheets/json.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::json_artifact {
namespace {

constexpr std::string_view kTable = "json_artifact";
using sheet::Read;
constexpr sheet::Column kOwn[] = {
    {"stat_type", "stat_type", Read::Text},           {"stat_amount", "stat_amount", Read::Text},
    {"stat_target", "stat_target", Read::Text},       {"set_code", "set_code", Read::SheetInt},
    {"level_id_max", "level_id_max", Read::SheetInt}, {"upgrade_level", "upgrade_level", Read::Text},
};
constexpr sheet::Column kAfterGrades[] = {{"label_name_id", "name_id", Read::WholeNumber}};
constexpr auto kColumns = sheet::Join(kOwn, sheet::GradeColumns<1, 6>, kAfterGrades);
constexpr sheet::Table<sheet_row> kRows{data, kTable};

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Complete, "artifact"});
}

std::string name(int id) {
    return kRows.Label(id, "name_id");
}
std::string stat_type(int id) {
    return kRows.Text(id, "stat_type");
}
float stat_amount(int id) {
    return kRows.SheetFloat(id, "stat_amount");
}
std::string increase_type(int id) {
    return kRows.IncreaseType(id, "stat_amount");
}
std::string targets(int id) {
    return kRows.Text(id, "stat_target");
}
int setcode(int id) {
    return kRows.Int(id, "set_code");
}
int upgrade_id_level(int id) {
    return kRows.PairId(id, "upgrade_level");
}
std::string level_reward_type(int id) {
    return json_unit_upgrade::upgrade_key(upgrade_id_level(id));
}
float level_reward_amount(int id) {
    return json_unit_upgrade::upgrade_amount(upgrade_id_level(id));
}
int upgrade_id_grade(int id, int gradeId) {
    return kRows.PairId(id, sheet::GradeKey(gradeId));
}
std::string buff_type(int id, int gradeId) {
    return kRows.PairKind(id, sheet::GradeKey(gradeId));
}
std::string buff_amount(int id, int gradeId) {
    return kRows.PairValue(id, sheet::GradeKey(gradeId));
}
int levelId_max(int id) {
    return kRows.Int(id, "level_id_max");
}
void New() {
    data.clear();
}

void Clear() {
    data.clear();
}

}  // namespace qm::json_artifact
