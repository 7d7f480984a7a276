#include "sheets/json_magicstone.h"

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json.h"

namespace qm::json_magicstone {
namespace {

constexpr std::string_view kTable = "json_magicstone";
using sheet::Read;
constexpr sheet::Column kColumns[] = {
    {"gacha_level", "gacha_level", Read::SheetInt},
    {"stat_target", "stat_target", Read::Text},
    {"attribute", "attribute", Read::Text},
    {"attribute_name_id", "attribute_name_id", Read::Text},
    {"stat_type", "stat_type", Read::Text},
    {"stat_amount", "stat_amount", Read::Text},
    {"label_name_id", "name_id", Read::SheetInt},
    {"grade_1", "grade_1", Read::Text},
    {"grade_2", "grade_2", Read::Text},
    {"grade_3", "grade_3", Read::Text},
    {"grade_4", "grade_4", Read::Text},
    {"grade_5", "grade_5", Read::Text},
    {"grade_6", "grade_6", Read::Text},
};

const sheet_row* Row(int id) {
    return sheet::Find(data, id, kTable);
}

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = sheet::kDuplicated};
    int attributeColumn = rows.Column("attribute");
    auto admit = [&](size_t i, const SheetRow& row, int) {
        if (row.Present(attributeColumn)) return true;
        rows.Fault(i, "a used row without \"attribute\"; loading stops");
        return false;
    };
    auto index = [](int id, const sheet_row& record, const SheetRow&) {
        int level = sheet::Int(&record, "gacha_level", kTable);
        ids_byGachaLevelId[level].push_back(id);
        if (level > gacha_level_id_max) gacha_level_id_max = level;
        ids_byAttributeTypes[sheet::TextOrEmpty(&record, "attribute")].push_back(id);
    };
    sheet::LoadResult r = sheet::LoadRows(rows, data, kColumns, rule, admit, index);
    if (!r.ok) return false;
    sheet::Report(!data.empty(), fmt::format("json MAGIC STONE complete : {}ea", r.loaded),
                  "<color=orange>:: error. json MAGIC STONE</color>");
    return true;
}

std::string name(int id) {
    tool::tshow("----------------------- magic stone id : " + std::to_string(id));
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
std::string attribute(int id) {
    return sheet::TextOrEmpty(Row(id), "attribute");
}
std::string attribute_name(int id) {
    const sheet_row* row = Row(id);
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
    return sheet::Int(Row(id), "gacha_level", kTable);
}
int upgrade_id_grade(int id, int gradeId) {
    return sheet::PairId(Row(id), sheet::GradeKey(gradeId), kTable, id);
}
std::string skill_type(int id, int gradeId) {
    std::string cell = sheet::TextOrEmpty(Row(id), sheet::GradeKey(gradeId));
    if (cell.find("upgrade") != std::string::npos) return "upgrade";
    if (cell.find("skill") != std::string::npos) return "skill";
    return "stat";
}
int skill_id(int id, int gradeId) {
    if (skill_type(id, gradeId) == "stat") return -1;
    return upgrade_id_grade(id, gradeId);
}
void New() {
    data.clear();
}

void Clear() {
    data.clear();
    ids_byGachaLevelId.clear();
    gacha_level_id_max = 0;
    ids_byAttributeTypes.clear();
}

}  // namespace qm::json_magicstone
