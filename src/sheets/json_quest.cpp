/*
 * Loads quests and sorts their ids into one list per progress type, using a fixed table of type
 * names and list pointers. Load and Clear both walk that table, so filling and emptying cover the
 * same lists. The accessors look their row up on each call and keep nothing between calls. New
 * drops the rows alone, after which the lists still hold ids that the accessors cannot find.
 */
#include "sheets/json_quest.h"

#include "core/tool.h"
#include "sheets/json.h"

namespace qm::json_quest {
namespace {

constexpr std::string_view kTable = "json_quest";
using sheet::Read;
constexpr sheet::Column kColumns[] = {
    {"progress_max", "progress_max", Read::SheetInt},
    {"type", "type", Read::Text},
    {"reward", "reward", Read::Text},
    {"target_value", "target_value", Read::Text},
    {"reward_amount", "reward_amount", Read::SheetInt},
    {"label_name_id", "name_id", Read::WholeNumber},
    {"progress_type", "progress_type", Read::Text},
};

const sheet_row* Row(int id) {
    return sheet::Find(data, id, kTable);
}

}  // namespace

// A new progress type needs an entry here: without one, Load puts its quests in no list and Clear
// leaves its list as it was.
const std::vector<ProgressList>& progressLists() {
    static const std::vector<ProgressList> lists = {
        {"kill", &ids_kill},
        {"nickname", &ids_nickname},
        {"run", &ids_run},
        {"upgrade_tower_level", &ids_towerUpgrade_level},
        {"upgrade_tower_grade", &ids_towerUpgrade_grade},
        {"clear_general", &ids_clearGeneral},
        {"clear_tiny", &ids_clearTiny},
        {"clear_boss", &ids_clearBoss},
        {"adwatch", &ids_adwatch},
        {"purchase", &ids_purchase},
        {"clear_stage", &ids_clearStage},
        {"openbox_unit", &ids_openbox_unit},
        {"openbox_magicstone", &ids_openbox_magicstone},
        {"openbox_part", &ids_openbox_part},
    };
    return lists;
}

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.needsId = false, .duplicatedLine = "! ERROR. duplicated quest id : "};
    auto index = [](int id, const sheet_row& record, const SheetRow&) {
        // A quest whose progress type matches no entry stays reachable by id but is in no list.
        std::string progressType = sheet::TextOrEmpty(&record, "progress_type");
        for (const auto& list : progressLists())
            if (list.progressType == progressType) {
                list.ids->push_back(id);
                break;
            }
    };
    sheet::LoadResult r = sheet::LoadRows(rows, data, kColumns, rule, sheet::kAdmitAll, index);
    std::string line = "################# ad watch : ";
    // The separator goes before each id but the first: 4 and 9 give "4, 9".
    for (size_t i = 0; i < ids_adwatch.size(); ++i) line += (i ? ", " : "") + std::to_string(ids_adwatch[i]);
    // Logged before the result is returned, so a failed load writes this line too, with the ids
    // indexed up to then.
    tool::tshow(line);
    return r.ok;
}

std::vector<int> ids() {
    std::vector<int> out;
    out.reserve(data.size());
    for (const auto& [id, row] : data) out.push_back(id);
    return out;
}
std::string name(int id) {
    const sheet_row* row = Row(id);
    return row ? json::strUI(sheet::Int(row, "name_id", kTable)) : "";
}
std::string type(int id) {
    return sheet::TextOrEmpty(Row(id), "type");
}
bool isRepeat(int id) {
    return type(id) == "repeat";
}
int progress_max(int id) {
    return sheet::Int(Row(id), "progress_max", kTable);
}
std::string progress_type(int id) {
    return sheet::TextOrEmpty(Row(id), "progress_type");
}
int target_value(int id) {
    const sheet_row* row = Row(id);
    if (!row) return 0;
    const std::string* cell = sheet::Text(row, "target_value");
    if (!cell) return 0;
    // An empty cell differs from a zero target: "" gives -1, while "0" gives 0, the same answer as
    // a missing row or column.
    return cell->empty() ? -1 : tool::ToInt(*cell);
}
std::string reward_type(int id) {
    std::string reward = sheet::TextOrEmpty(Row(id), "reward");
    // "resource_3" gives "resource" here and 3 in reward_id; "diamond" stays whole here and gives
    // -1 there.
    auto pair = sheet::SplitPair(reward);
    return pair ? std::string(pair->first) : reward;
}
int reward_id(int id) {
    std::string reward = sheet::TextOrEmpty(Row(id), "reward");
    auto pair = sheet::SplitPair(reward);
    return pair ? tool::ToInt(pair->second) : -1;
}
int reward_amount(int id) {
    return sheet::Int(Row(id), "reward_amount", kTable);
}
void New() {
    data.clear();
}

void Clear() {
    data.clear();
    for (const auto& list : progressLists()) list.ids->clear();
}

}  // namespace qm::json_quest
