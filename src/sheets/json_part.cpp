/*
 * Loads part rows and sorts their ids into draw tiers by the weight text. The accessors bound in
 * the header are json_gear templates over part_rows, the same view of data that targets and
 * reward_weight read through. New leaves the tiers in place, so until Clear runs they can name ids
 * that have no row.
 */
#include "sheets/json_part.h"

#include <fmt/format.h>

#include "core/tool.h"
#include "sheets/json.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::json_part {
namespace {

constexpr std::string_view kTable = "json_part";
using sheet::Read;
constexpr sheet::Column kOwn[] = {
    {"stat_type", "stat_type", Read::Text},         {"stat_amount", "stat_amount", Read::Text},
    {"stat_target", "stat_target", Read::Text},     {"level_id_max", "level_id_max", Read::SheetInt},
    {"upgrade_level", "upgrade_level", Read::Text}, {"reward_weight", "reward_weight", Read::Text},
};
constexpr sheet::Column kAfterGrades[] = {
    {"label_name_id", "name_id", Read::SheetInt},
};
constexpr auto kColumns = sheet::Join(kOwn, sheet::GradeColumns<1, 6>, kAfterGrades);

const json_gear::Rows& kRows = part_rows;

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    auto index = [](int id, const sheet_row& record, const SheetRow&) {
        const std::string* weight = sheet::Text(&record, "reward_weight");
        // reward_weight answers 0 for such a part, yet it is not in tier 0.
        if (!weight || weight->empty()) return;
        int tier = tool::ToInt(*weight);
        // The first part of a tier creates its list; weights "2", "5", "2" give two tiers and
        // weight_max 5.
        ids_byWeight[tier].push_back(id);
        if (tier > weight_max) weight_max = tier;
    };
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Counted, "PART"},
                            sheet::kAdmitAll, index);
}

std::string targets(int id) {
    if (id < 0) return "";
    return kRows.Text(id, "stat_target");
}
int reward_weight(int id) {
    std::string weight = kRows.Text(id, "reward_weight");
    return weight.empty() ? 0 : tool::ToInt(weight);
}
void New() {
    data.clear();
}

void Clear() {
    data.clear();
    ids_byWeight.clear();
    weight_max = 0;
}

}  // namespace qm::json_part
