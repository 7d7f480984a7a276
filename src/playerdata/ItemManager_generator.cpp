/*
 * Turns a sheet id and a grade into the stat record of a new item. Each builder starts with RowOf,
 * so an unknown id throws before a key is written or a random draw is taken. Units and life towers
 * read most stats through Cell, which checks the kind, and share AddTowerStats; the other three
 * use their sheet's accessors and roll a single amount with RollStatAmount. Keys stand in the
 * order of the assignments, so moving a line changes the record's layout, and moving a roll
 * changes which draw it gets.
 */
#include "playerdata/ItemManager_generator.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Random.h"
#include "sheets/json_artifact.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_part.h"
#include "sheets/json_unit.h"

namespace qm::ItemManager_generator {
namespace {

// The unit whose range is a fixed reach rather than a rolled stat.
constexpr int kFixedRangeUnitId = 28;
// Slots count from 0, so the keys run from part_slot_0 to part_slot_4.
constexpr int kPartSlots = 5;
constexpr int kGradeBuffs = 4;

// The reference points into the sheet itself; `table` serves only the error text.
template <class Rows>
const sheet_row& RowOf(const Rows& rows, int id, std::string_view table) {
    auto it = rows.find(id);
    if (it == rows.end()) throw std::out_of_range(fmt::format("{} has no row {}", table, id));
    return it->second;
}

// Nothing is converted between number kinds: an Int cell asked for as Float throws. The messages
// name json_unit, so this suits rows of that sheet only.
const Value& Cell(const sheet_row& row, int id, std::string_view key, Value::Kind kind) {
    auto it = row.find(std::string(key));
    if (it == row.end()) throw std::out_of_range(fmt::format("json_unit row {} has no cell \"{}\"", id, key));
    if (!it->second.is(kind))
        throw std::invalid_argument(fmt::format("json_unit row {} cell \"{}\" holds {}, not {}", id, key,
                                                Value::KindName(it->second.kind()), Value::KindName(kind)));
    return it->second;
}
float CellFloat(const sheet_row& row, int id, std::string_view key) {
    return Cell(row, id, key, Value::Kind::Float).AsFloat();
}
int CellInt(const sheet_row& row, int id, std::string_view key) {
    return Cell(row, id, key, Value::Kind::Int).AsInt();
}

// Unit 28 gets its cell unchanged, without Roll's floor of 0.1 and without taking a random draw.
float RangeOf(const sheet_row& row, int unit_id) {
    float range = CellFloat(row, unit_id, "range");
    return unit_id == kFixedRangeUnitId ? range : Roll(range);
}

// The stats that units and life towers share, from "hp" on.
void AddTowerStats(userData::ItemStats& s, const sheet_row& row, int unit_id) {
    // hp, atk and range draw from the shared generator in this order; a sheet hp of 100 ends
    // between 80 and 100.
    s["hp"] = Roll(CellFloat(row, unit_id, "hp"));
    s["atk"] = Roll(CellFloat(row, unit_id, "atk"));
    s["critical_rate"] = CellFloat(row, unit_id, "critical_rate");
    s["cool_atk"] = CellFloat(row, unit_id, "cool_atk");
    s["range"] = RangeOf(row, unit_id);
    s["move_speed"] = CellFloat(row, unit_id, "move_speed");
    s["splash_radius"] = CellFloat(row, unit_id, "splash_radius");
    // These four are looked up by id through accessors, not read from `row`, so Cell's kind check
    // does not cover them.
    s["enemy_slow_amount"] = json_unit::enemy_slow_amount(unit_id);
    s["stun"] = json_unit::stun(unit_id);
    s["produce_life"] = json_unit::produce_life(unit_id);
    s["produce_gem"] = json_unit::produce_gem(unit_id);
    // The key exists only for a chance above 0, so readers have to expect it to be missing.
    // Written last, it shifts no other key.
    float bounce = json_unit::bounce_chance(unit_id);
    if (bounce > 0) s["bounce_chance"] = bounce;
}

}  // namespace

float Roll(float v) {
    // Returns before the generator is touched, so an empty cell uses up no draw.
    if (v < 0) return 0.1f;
    // 0.05 rolls between 0.04 and 0.05 and is then lifted to 0.1; a cell of 0 ends at 0.1 as well.
    float r = engine::Random::Game().Range(0.8f * v, v);
    return r < 0.1f ? 0.1f : r;
}

float RollStatAmount(float v, const std::string& increaseType) {
    // Stays when no roll replaces it, so every negative v, -3 as much as -1, leaves here as -1
    // unless the type is "amount".
    float a = -1;
    if (v >= 0) {
        a = engine::Random::Game().Range(0.8f * v, v);
        if (a < 0.01f) a = 0.01f;
    }
    // The higher floor belongs to one type: 0.05 rolls to at least 0.04, which "rate" keeps and
    // "amount" raises to 0.1. The -1 of a missing amount is caught by the same test.
    if (increaseType == "amount" && a < 0.1f) return 0.1f;
    return a;
}

userData::ItemStats get_unit_stats(int unit_id, int grade_id) {
    const sheet_row& row = RowOf(json_unit::data, unit_id, "json_unit");
    userData::ItemStats s;
    s["type"] = "unit";
    s["id"] = unit_id;
    s["grade_id"] = grade_id;
    s["level_id"] = 0;
    s["bullet_count"] = 1;
    s["atk_double_chance"] = CellFloat(row, unit_id, "atk_double_chance");
    s["level_id_max"] = 0;
    // The sheet's own slot count, independent of the keys below: a unit with a count of 2 still
    // gets all five part_slot_ keys.
    s["part_count"] = CellInt(row, unit_id, "part_slot");
    s["bullet_speed"] = CellFloat(row, unit_id, "bullet_speed");
    for (int n = 0; n < kPartSlots; ++n) s["part_slot_" + std::to_string(n)] = -1;
    AddTowerStats(s, row, unit_id);
    return s;
}

userData::ItemStats get_lifetower_stats(int unit_id, int grade_id) {
    const sheet_row& row = RowOf(json_unit::data, unit_id, "json_unit");
    userData::ItemStats s;
    s["type"] = "lifetower";
    s["id"] = unit_id;
    s["grade_id"] = grade_id;
    s["level_id"] = 0;
    s["bullet_count"] = 1;
    s["level_id_max"] = 0;
    s["bullet_speed"] = CellFloat(row, unit_id, "bullet_speed");
    AddTowerStats(s, row, unit_id);
    return s;
}

userData::ItemStats get_artifact_stats(int artifact_id, int grade_id) {
    // Called for its throw alone; the row is dropped because the accessors below find their values
    // by id.
    RowOf(json_artifact::data, artifact_id, "json_artifact");
    userData::ItemStats s;
    s["type"] = "artifact";
    s["id"] = artifact_id;
    s["grade_id"] = grade_id;
    s["level_id"] = 0;
    s["stat_type"] = json_artifact::stat_type(artifact_id);
    s["stat_amount"] =
        RollStatAmount(json_artifact::stat_amount(artifact_id), json_artifact::increase_type(artifact_id));
    return s;
}

userData::ItemStats get_part_stats(int part_id, int grade_id) {
    RowOf(json_part::data, part_id, "json_part");
    tool::tshow("############################################# PART ID : " + std::to_string(part_id));
    userData::ItemStats s;
    s["type"] = "part";
    s["id"] = part_id;
    s["grade_id"] = grade_id;
    s["level_id"] = 0;
    s["bullet_count"] = 1;
    s["stat_type"] = json_part::stat_type(part_id);
    s["stat_amount"] = RollStatAmount(json_part::stat_amount(part_id), json_part::increase_type(part_id));
    s["level_id_max"] = 0;
    s["level_reward_type"] = json_part::level_reward_type(part_id);
    s["level_reward_amount"] = json_part::level_reward_amount(part_id);
    // All four bonuses are written whatever grade_id is. The "buff_id_" keys hold the sheet's
    // buff_amount here, while magic stones put a skill id under the same names.
    for (int g = 1; g <= kGradeBuffs; ++g) {
        s["buff_type_" + std::to_string(g)] = json_part::buff_type(part_id, g);
        s["buff_id_" + std::to_string(g)] = json_part::buff_amount(part_id, g);
    }
    return s;
}

userData::ItemStats get_magicstone_stats(int stone_id, int grade_id) {
    RowOf(json_magicstone::data, stone_id, "json_magicstone");
    tool::tshow("############################################# MAGIC STONE ID : " + std::to_string(stone_id));
    userData::ItemStats s;
    // Here "grade_id" comes before "type", unlike in the other records, and the stone's id is
    // stored under both "stone_id" and "id".
    s["grade_id"] = grade_id;
    s["type"] = "magicstone";
    s["stone_id"] = stone_id;
    s["id"] = stone_id;
    s["bullet_count"] = 1;
    for (int g = 1; g <= kGradeBuffs; ++g) {
        s["buff_type_" + std::to_string(g)] = json_magicstone::skill_type(stone_id, g);
        s["buff_id_" + std::to_string(g)] = json_magicstone::skill_id(stone_id, g);
    }
    s["stat_type"] = json_magicstone::stat_type(stone_id);
    s["stat_amount"] =
        RollStatAmount(json_magicstone::stat_amount(stone_id), json_magicstone::increase_type(stone_id));
    return s;
}

// This and the forwards below add nothing of their own; each call rolls afresh, so a record to be
// shown and then stored must be built once and passed on.
userData::ItemStats new_unit_stats_fixedUnitIdGradeId(int unit_id, int grade_id) {
    return get_unit_stats(unit_id, grade_id);
}
userData::ItemStats new_lifetower_stats_fixedUnitIdGradeId(int unit_id, int grade_id) {
    return get_lifetower_stats(unit_id, grade_id);
}
userData::ItemStats new_artifact_stats_fixedArtifactIdGradeId(int artifact_id, int grade_id) {
    return get_artifact_stats(artifact_id, grade_id);
}
userData::ItemStats new_part_stats_fixedPartIdGradeId(int part_id, int grade_id) {
    return get_part_stats(part_id, grade_id);
}
userData::ItemStats new_magicstone_stats_fixedStoneIdGradeId(int stone_id, int grade_id) {
    return get_magicstone_stats(stone_id, grade_id);
}

}  // namespace qm::ItemManager_generator
