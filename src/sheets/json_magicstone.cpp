/*
 * Loads the magic stones and, while doing so, indexes them by draw tier and by attribute. The
 * accessors read single rows by id, whereas getIds_byAttributeType answers from the index. Clear
 * resets rows and indexes together, which a repeated load depends on.
 */
#include "sheets/json_magicstone.h"

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json.h"

namespace qm::json_magicstone {
namespace {

constexpr std::string_view kTable = "json_magicstone";
using sheet::Read;
constexpr sheet::Column kOwn[] = {
    {"gacha_level", "gacha_level", Read::SheetInt}, {"stat_target", "stat_target", Read::Text},
    {"attribute", "attribute", Read::Text},         {"attribute_name_id", "attribute_name_id", Read::Text},
    {"stat_type", "stat_type", Read::Text},         {"stat_amount", "stat_amount", Read::Text},
    {"label_name_id", "name_id", Read::SheetInt},
};
constexpr auto kColumns = sheet::Join(kOwn, sheet::GradeColumns<1, 6>);

const json_gear::Rows& kRows = magicstone_rows;

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    int attributeColumn = rows.Column("attribute");
    auto admit = [&](size_t i, const SheetRow& row, int) {
        if (row.Present(attributeColumn)) return true;
        rows.Fault(i, "a used row without \"attribute\"; loading stops");
        return false;
    };
    // Tiers 2, -1 and 5 give three lists and a maximum of 5; since the maximum starts at 0, an
    // empty cell (-1) never changes it.
    auto index = [](int id, const sheet_row& record, const SheetRow&) {
        int level = sheet::Int(&record, "gacha_level", kTable);
        ids_byGachaLevelId[level].push_back(id);
        if (level > gacha_level_id_max) gacha_level_id_max = level;
        ids_byAttributeTypes[sheet::TextOrEmpty(&record, "attribute")].push_back(id);
    };
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Counted, "MAGIC STONE"},
                            admit, index);
}

std::string name(int id) {
    tool::tshow("----------------------- magic stone id : " + std::to_string(id));
    return kRows.Label(id, "name_id");
}
std::string attribute(int id) {
    return kRows.Text(id, "attribute");
}
// A missing row ends in "" before any text lookup; otherwise the stored text is turned into a
// number first.
std::string attribute_name(int id) {
    const sheet_row* row = kRows.Row(id);
    return row ? json::strUI(tool::ToInt(sheet::TextOrEmpty(row, "attribute_name_id"))) : "";
}
std::vector<int> getIds_byAttributeType(std::string_view attributeType) {
    auto it = ids_byAttributeTypes.find(std::string(attributeType));
    if (it == ids_byAttributeTypes.end()) {
        engine::LogError(fmt::format("json_magicstone: no stone of the attribute \"{}\"", attributeType));
        return {};
    }
    return it->second;
}
int gacha_level(int id) {
    return kRows.Int(id, "gacha_level");
}
// Searches the whole cell, "upgrade" first, so a cell holding both words counts as "upgrade". A
// missing row reads as empty text and gives "stat", which makes skill_id answer -1.
std::string skill_type(int id, int gradeId) {
    std::string cell = kRows.Text(id, sheet::GradeKey(gradeId));
    if (cell.find("upgrade") != std::string::npos) return "upgrade";
    if (cell.find("skill") != std::string::npos) return "skill";
    return "stat";
}
int skill_id(int id, int gradeId) {
    if (skill_type(id, gradeId) == "stat") return -1;
    return upgrade_id_grade(id, gradeId);
}
// The indexes still name the removed stones afterwards, so a load following this alone would
// append to the old lists.
void New() {
    data.clear();
}

void Clear() {
    data.clear();
    ids_byGachaLevelId.clear();
    // Loading only ever raises this value, so without the reset a smaller table would keep the
    // earlier maximum.
    gacha_level_id_max = 0;
    ids_byAttributeTypes.clear();
}

}  // namespace qm::json_magicstone
