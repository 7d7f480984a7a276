#include "sheets/json_zombie.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "sheets/json.h"

namespace qm::json_zombie {
namespace {

constexpr std::string_view kTable = "json_zombie";
using sheet::Read;
constexpr sheet::Column kColumns[] = {
    {"range", "range", Read::SheetFloat},
    {"move_speed", "move_speed", Read::SheetFloat},
    {"atk_weight", "atk_weight", Read::SheetFloat},
    {"hp_weight", "hp_weight", Read::SheetFloat},
    {"cool_attack", "cool_attack", Read::SheetFloat},
    {"boss", "boss", Read::Text},
    {"label_name_id", "name_id", Read::WholeNumber},
    {"label_desc_id", "desc_id", Read::WholeNumber},
    {"label_desc_speed_id", "desc_speed_id", Read::WholeNumber},
    {"label_desc_hp_id", "desc_hp_id", Read::WholeNumber},
    {"desc_resistance", "desc_resistance", Read::Text},
    {"skill", "skill", Read::Text},
};

const sheet_row* Row(int id) {
    return sheet::Find(data, id, kTable);
}
float F(int id, std::string_view key) {
    return sheet::Float(Row(id), key, kTable);
}
std::string Label(int id, std::string_view key) {
    const sheet_row* row = Row(id);
    return row ? json::strUI(sheet::Int(row, key, kTable)) : "";
}

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.stopOnRepeat = true, .duplicatedLine = ""};
    // The sheet holds ten times the game's speed.
    auto index = [](int, sheet_row& record, const SheetRow&) {
        Value& speed = record["move_speed"];
        speed = Value(speed.AsFloat() * 0.1f);
    };
    sheet::LoadResult r = sheet::LoadRows(rows, data, kColumns, rule, sheet::kAdmitAll, index);
    if (!r.ok) return false;
    sheet::Report(!data.empty(), "@ JSON ENEMY LOAD COMPLETE", "!:: ERROR. JSON ENEMY LOAD FAIL</color>");
    return true;
}

float range(int id) {
    return F(id, "range");
}
float move_speed(int id) {
    return F(id, "move_speed");
}
float atk_weight(int id) {
    return F(id, "atk_weight");
}
float hp_weight(int id) {
    return F(id, "hp_weight");
}
float cool_attack(int id) {
    return F(id, "cool_attack");
}
bool is_boss(int id) {
    return !sheet::TextOrEmpty(Row(id), "boss").empty();
}
std::string name(int id) {
    return Label(id, "name_id");
}
std::string desc(int id) {
    return Label(id, "desc_id");
}
std::string desc_move_speed(int id) {
    return Label(id, "desc_speed_id");
}
std::string desc_hp(int id) {
    return Label(id, "desc_hp_id");
}
std::string desc_resistance(int id) {
    return sheet::TextOrEmpty(Row(id), "desc_resistance");
}
std::vector<std::string> skills(int id) {
    const sheet_row* row = Row(id);
    if (!row) return {};
    const std::string* cell = sheet::Text(row, "skill");
    if (!cell) {
        engine::LogError(fmt::format("json_zombie: enemy {} has no \"skill\"", id));
        return {};
    }
    return sheet::TextList(*cell);
}

void Clear() {
    data.clear();
}

}  // namespace qm::json_zombie
