/*
 * Loads the artifact-set rows and reads back their bonus amount, while name and stat type come
 * from the shared json_gear readers.
 */
#include "sheets/json_artifact_set.h"

#include "sheets/json.h"

namespace qm::json_artifact_set {
namespace {

constexpr std::string_view kTable = "json_artifact_set";
using sheet::Read;
// "stat_amount" becomes a number while loading, so stat_amount reads it with Float and the "%"
// sign is not kept.
constexpr sheet::Column kColumns[] = {
    {"stat_type", "stat_type", Read::Text},
    {"stat_amount", "stat_amount", Read::SheetFloat},
    {"label_name_id", "name_id", Read::WholeNumber},
};

const json_gear::Rows& kRows = artifact_set_rows;

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Complete, "artifact set"});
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
