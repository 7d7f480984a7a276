/*
 * Converts the totem array into typed rows once at load; the accessors then take the "stat" pair
 * cell apart on each call, and the level reward functions pass straight through to the stat ones.
 */
#include "sheets/json_totem.h"

#include "core/tool.h"
#include "sheets/json.h"

namespace qm::json_totem {
namespace {

constexpr std::string_view kTable = "json_totem";
using sheet::Read;
constexpr sheet::Column kOwn[] = {
    {"stat", "stat", Read::Text},
    {"levelid_max", "level_id_max", Read::SheetInt},
};
constexpr sheet::Column kAfterGrades[] = {
    {"label_name_id", "name_id", Read::WholeNumber},
};
constexpr auto kColumns = sheet::Join(kOwn, sheet::GradeColumns<1, 6>, kAfterGrades);

const json_gear::Rows& kRows = totem_rows;

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Complete, "TOTEM"});
}

std::string stat_type(int id) {
    return kRows.PairKind(id, "stat");
}
// sheet::Pair splits the cell and the second piece is converted as a plain number, so a pair of
// "atk" and "5" gives 5; without a pair the answer is 0.
float stat_amount(int id) {
    auto pair = sheet::Pair(kRows.Row(id), "stat", kTable, id);
    return pair ? tool::ToFloat(pair->second) : 0.0f;
}
std::string level_reward_type(int id) {
    return stat_type(id);
}
float level_reward_amount(int id) {
    return stat_amount(id);
}
void New() {
    data.clear();
}
void Clear() {
    data.clear();
}

}  // namespace qm::json_totem
