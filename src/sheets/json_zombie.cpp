/*
 * Turns the enemy sheet into typed rows and answers values by enemy id. Load converts the cells
 * and then rescales the speed in the stored row, so the accessors and direct readers of `data` see
 * the same game speed. The text accessors resolve stored text ids through Label, while
 * "desc_resistance" is returned as the sheet's own text.
 */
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

constexpr sheet::Table<sheet_row> kRows{data, kTable};

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.stopOnRepeat = true, .duplicatedLine = ""};
    // The sheet holds ten times the game's speed.
    auto index = [](int, sheet_row& record, const SheetRow&) {
        Value& speed = record["move_speed"];
        speed = Value(speed.AsFloat() * 0.1f);
    };
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::LoadComplete, "ENEMY"},
                            sheet::kAdmitAll, index);
}

float range(int id) {
    return kRows.Float(id, "range");
}
float move_speed(int id) {
    return kRows.Float(id, "move_speed");
}
float atk_weight(int id) {
    return kRows.Float(id, "atk_weight");
}
float hp_weight(int id) {
    return kRows.Float(id, "hp_weight");
}
float cool_attack(int id) {
    return kRows.Float(id, "cool_attack");
}
// Any non-empty text marks a boss, even "0" or "false"; the content is not looked at.
bool is_boss(int id) {
    return !kRows.Text(id, "boss").empty();
}
std::string name(int id) {
    return kRows.Label(id, "name_id");
}
std::string desc(int id) {
    return kRows.Label(id, "desc_id");
}
std::string desc_move_speed(int id) {
    return kRows.Label(id, "desc_speed_id");
}
std::string desc_hp(int id) {
    return kRows.Label(id, "desc_hp_id");
}
std::string desc_resistance(int id) {
    return kRows.Text(id, "desc_resistance");
}
std::vector<std::string> skills(int id) {
    const sheet_row* row = kRows.Row(id);
    // Three cases are kept apart: no row gives an empty list, a row without the cell logs and
    // gives an empty list, and an empty cell reaches TextList and gives one empty piece.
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
