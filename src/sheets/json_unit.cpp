/*
 * Turns the unit sheet into typed rows and answers design values by unit id. Load converts the
 * cells once, stores them under the keys the accessors use, and files each loaded id in one of two
 * lists by its type. Most accessors are single lookups through kRows; a few translate the -1 of an
 * empty cell or follow a pair cell into the upgrade table. The rows and the two id lists belong
 * together, so Clear has to empty all three before a full load.
 */
#include "sheets/json_unit.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::json_unit {
namespace {

constexpr std::string_view kTable = "json_unit";
using sheet::Read;
// Each entry gives the sheet's column first and the stored key second. The accessors use the
// stored key, so "atk_cool" is read as "cool_atk" and "crit_chance" as "critical_rate"; renaming a
// key here means renaming it there and in code that reads `data` directly.
constexpr sheet::Column kOwn[] = {
    {"hp", "hp", Read::SheetFloat},
    {"atk", "atk", Read::SheetFloat},
    {"atk_cool", "cool_atk", Read::SheetFloat},
    {"range", "range", Read::SheetFloat},
    {"splash_radius", "splash_radius", Read::SheetFloat},
    {"move_speed", "move_speed", Read::SheetFloat},
    {"crit_chance", "critical_rate", Read::SheetFloat},
    {"bullet_speed", "bullet_speed", Read::SheetFloat},
    {"atk_double_chance", "atk_double_chance", Read::SheetFloat},
    {"produce_life", "produce_life", Read::SheetFloat},
    {"produce_gem", "produce_gem", Read::SheetFloat},
    {"enemy_slow", "enemy_slow", Read::SheetFloat},
    {"bounce_chance", "bounce_chance", Read::SheetFloat},
    {"stun", "stun", Read::SheetFloat},
    {"dir", "dir", Read::SheetInt},
    {"part_slot", "part_slot", Read::SheetInt},
    {"level_id_max", "level_id_max", Read::SheetInt},
    {"price_spawn", "price_spawn", Read::SheetInt},
    {"place_width", "place_width", Read::SheetInt},
};
constexpr sheet::Column kAfterGrades[] = {
    {"upgrade_0", "upgrade_0", Read::Text},
    {"upgrade_1", "upgrade_1", Read::Text},
    {"upgrade_2", "upgrade_2", Read::Text},
    {"price_upgrade_0", "price_upgrade_0", Read::SheetInt},
    {"price_upgrade_1", "price_upgrade_1", Read::SheetInt},
    {"price_upgrade_2", "price_upgrade_2", Read::SheetInt},
    {"upgrade_max", "upgrade_max", Read::SheetInt},
    {"range_type", "range_type", Read::Text},
    {"target_type", "target_type", Read::Text},
    {"type", "type", Read::Text},
    {"upgrade_level", "upgrade_level", Read::Text},
    {"label_name_id", "name_id", Read::WholeNumber},
    {"label_desc_id", "desc_id", Read::WholeNumber},
};
// GradeColumns<0, 6> supplies the keys "grade_0" to "grade_6", the same span that upgrade_id_grade
// accepts; change the two together.
constexpr auto kColumns = sheet::Join(kOwn, sheet::GradeColumns<0, 6>, kAfterGrades);

constexpr sheet::Table<sheet_row> kRows{data, kTable};

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.duplicatedLine = "! ERROR. DUPLICATED UNIT ID : "};
    // Called with each row that was loaded, which keeps the id lists in step with `data`. A row
    // with no "type" cell gives a null pointer here and is filed in ids_unit.
    auto index = [](int id, const sheet_row& record, const SheetRow&) {
        const std::string* type = sheet::Text(&record, "type");
        (type && *type == "lifetower" ? ids_lifetower : ids_unit).push_back(id);
    };
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::LoadComplete, "UNIT"},
                            sheet::kAdmitAll, index);
}

std::string name(int id) {
    return kRows.Label(id, "name_id");
}
std::string desc(int id) {
    return kRows.Label(id, "desc_id");
}
std::string type(int id) {
    return kRows.Text(id, "type");
}
float hp(int id) {
    return kRows.Float(id, "hp");
}
float atk(int id) {
    return kRows.Float(id, "atk");
}
float cool_atk(int id) {
    return kRows.Float(id, "cool_atk");
}
float range(int id) {
    return kRows.Float(id, "range");
}
float move_speed(int id) {
    return kRows.Float(id, "move_speed");
}
float critical_rate(int id) {
    return kRows.Float(id, "critical_rate");
}
float splash_radius(int id) {
    return kRows.Float(id, "splash_radius");
}
float bullet_speed(int id) {
    return kRows.Float(id, "bullet_speed");
}
float produce_life(int id) {
    return kRows.Float(id, "produce_life");
}
float produce_gem(int id) {
    return kRows.Float(id, "produce_gem");
}
float bounce_chance(int id) {
    return kRows.Float(id, "bounce_chance");
}
float enemy_slow_amount(int id) {
    return kRows.Float(id, "enemy_slow");
}
// An empty cell is stored as -1, which the clamp turns into 0, so callers can use the result
// without testing for a missing value.
float stun(int id) {
    return std::max(0.0f, kRows.Float(id, "stun"));
}
int price_spawn(int id) {
    return kRows.Int(id, "price_spawn");
}
int place_width(int id) {
    return kRows.Int(id, "place_width");
}
int part_slot_count(int id) {
    return kRows.Int(id, "part_slot");
}
// Only the empty-cell marker -1 is replaced by 0; other values pass through as they are.
int levelId_max(int id) {
    int v = kRows.Int(id, "level_id_max");
    return v == -1 ? 0 : v;
}
int dirWay(int id) {
    return kRows.Int(id, "dir");
}
// Strictly above 0, so both an explicit 0 and the -1 of an empty cell mean no direction.
bool Has_direction(int id) {
    return dirWay(id) > 0;
}
std::string range_type(int id) {
    return kRows.Text(id, "range_type");
}
std::string target_type(int id) {
    return kRows.Text(id, "target_type");
}
// A substring search: a longer text that contains either word counts too, while an empty text
// gives false.
bool isTarget_fly(int id) {
    std::string t = target_type(id);
    return t.find("fly") != std::string::npos || t.find("both") != std::string::npos;
}

// The range is checked before the key is built, so a grade of 7 is reported as a bad argument with
// its unit instead of as a missing "grade_7" cell.
int upgrade_id_grade(int id, int gradeId) {
    if (gradeId < 0 || gradeId > 6) {
        engine::LogError(
            fmt::format("json_unit.upgrade_id_grade: grade id {} outside 0..6 (unit {})", gradeId, id));
        return -1;
    }
    return kRows.PairId(id, sheet::GradeKey(gradeId));
}

int upgrade_id_level(int id) {
    return kRows.PairId(id, "upgrade_level");
}

// Takes two steps: the unit's "upgrade_level" pair cell gives an upgrade row id, and that row in
// json_unit_upgrade gives the stat key. The upgrade table must therefore be loaded as well.
std::string level_reward_type(int id) {
    return json_unit_upgrade::upgrade_key(upgrade_id_level(id));
}

float level_reward_amount(int id) {
    return json_unit_upgrade::upgrade_amount(upgrade_id_level(id));
}

// Returns exactly three cards, so a card's position is its slot number even when earlier slots are
// empty. A unit without a row gives three "NULL" cards. For a filled slot the pair's first piece
// becomes "type" and its second the "id": "atk" and "12" in "upgrade_1" give type "atk", id 12 and
// the price from "price_upgrade_1".
std::vector<Dict> getIngame_upgradeCards(int id) {
    std::vector<Dict> cards;
    const sheet_row* row = kRows.Row(id);
    for (int slot = 0; slot < 3; ++slot) {
        std::string key = "upgrade_" + std::to_string(slot);
        std::string cell = sheet::TextOrEmpty(row, key);
        Dict card;
        // An empty or absent cell is a normal empty slot, so it is handled before sheet::Pair is
        // asked to split it.
        if (cell.empty()) {
            card.emplace("type", Value("NULL"));
        } else if (auto pair = sheet::Pair(row, key, kTable, id)) {
            card.emplace("type", Value(pair->first));
            card.emplace("id", Value(tool::ToInt(pair->second)));
            card.emplace("price", Value(sheet::Int(row, "price_upgrade_" + std::to_string(slot), kTable)));
            // The limit comes from one cell per unit, so all its filled slots carry the same
            // value; only the price differs by slot.
            card.emplace("upgrade_max", Value(sheet::Int(row, "upgrade_max", kTable)));
            card.emplace("usage", Value(0));
        } else {
            card.emplace("type", Value("NULL"));
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

// Load appends to the id lists, so clearing `data` alone would leave old ids in them and list the
// units twice after the next load.
void Clear() {
    data.clear();
    ids_unit.clear();
    ids_lifetower.clear();
}

}  // namespace qm::json_unit
