/*
 * Loads the artifact rows through one column list and answers the set code; the other readers are
 * json_gear templates bound to the same rows, which look cells up by the stored keys named here.
 */
#include "sheets/json_artifact.h"

#include "core/tool.h"
#include "sheets/json.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::json_artifact {
namespace {

constexpr std::string_view kTable = "json_artifact";
using sheet::Read;
// "stat_amount" stays text because increase_type looks for the "%": the cell 15% must yield both
// "rate" and 0.15.
constexpr sheet::Column kOwn[] = {
    {"stat_type", "stat_type", Read::Text},           {"stat_amount", "stat_amount", Read::Text},
    {"stat_target", "stat_target", Read::Text},       {"set_code", "set_code", Read::SheetInt},
    {"level_id_max", "level_id_max", Read::SheetInt}, {"upgrade_level", "upgrade_level", Read::Text},
};
constexpr sheet::Column kAfterGrades[] = {{"label_name_id", "name_id", Read::WholeNumber}};
constexpr auto kColumns = sheet::Join(kOwn, sheet::GradeColumns<1, 6>, kAfterGrades);
const json_gear::Rows& kRows = artifact_rows;

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Complete, "artifact"});
}

int setcode(int id) {
    return kRows.Int(id, "set_code");
}
void New() {
    data.clear();
}

void Clear() {
    data.clear();
}

}  // namespace qm::json_artifact
