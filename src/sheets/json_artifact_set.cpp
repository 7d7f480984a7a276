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

constexpr sheet::Table<sheet_row> kRows{data, kTable};

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Complete, "artifact set"});
}

std::string name(int id) {
    return kRows.Label(id, "name_id");
}
std::string stat_type(int id) {
    return kRows.Text(id, "stat_type");
}
float stat_amount(int id) {
    return kRows.Float(id, "stat_amount");
}
void New() {
    data.clear();
}
void Clear() {
    data.clear();
}

}  // namespace qm::json_artifact_set
