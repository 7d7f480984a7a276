#pragma once

#include <string>

#include "playerdata/userData.h"

// Builds the stat record of a new item at the moment it is created: identity and grade,
// starting level, and its stat values, hp, atk and range (units and life towers) or the stat
// amount (artifacts, parts, magic stones) rolled between 80 % and 100 % of the sheet value so
// that two copies of one item differ. Each key keeps one kind (ints for ids, levels and
// slots, floats for stats, text for kinds) and the keys come in a fixed order per category;
// readers rely on both. The builders keep no state; rolls draw from engine::Random::Game().
//
// Every builder needs a row of its sheet: an id without one, or a unit row whose cells are
// not of their kinds, throws std::out_of_range or std::invalid_argument naming the table,
// the row and the key. No record carries a unique id: the store keys it.
namespace qm::ItemManager_generator {

// A unit's record: "type" "unit", its identity, five empty part slots (-1) and its stats.
userData::ItemStats get_unit_stats(int unit_id, int grade_id);
// A life tower's record as won later (the starting life towers use get_unit_stats): the unit
// form without "atk_double_chance", "part_count" and part slots.
userData::ItemStats get_lifetower_stats(int unit_id, int grade_id);
// An artifact's record with its rolled stat amount.
userData::ItemStats get_artifact_stats(int artifact_id, int grade_id);
// A part's record with its rolled stat amount, per-level reward and the four grade bonuses
// (ids as text); writes a debug line with the id.
userData::ItemStats get_part_stats(int part_id, int grade_id);
// A magic stone's record with its four grade bonuses (ids as ints, -1 for "stat") and its
// rolled stat amount; it has no "level_id". Writes a debug line with the id.
userData::ItemStats get_magicstone_stats(int stone_id, int grade_id);

// The same five builders under the names the reward builders call.
userData::ItemStats new_unit_stats_fixedUnitIdGradeId(int unit_id, int grade_id);
userData::ItemStats new_lifetower_stats_fixedUnitIdGradeId(int unit_id, int grade_id);
userData::ItemStats new_artifact_stats_fixedArtifactIdGradeId(int artifact_id, int grade_id);
userData::ItemStats new_part_stats_fixedPartIdGradeId(int part_id, int grade_id);
userData::ItemStats new_magicstone_stats_fixedStoneIdGradeId(int stone_id, int grade_id);

// A sheet value (hp, atk, range) rolled in [0.8·v, v], at least 0.1; 0.1 for an empty cell
// (any v below 0).
float Roll(float v);
// A stat amount v rolled in [0.8·v, v], at least 0.01, and at least 0.1 when increaseType is
// "amount"; a missing amount (v below 0) stays -1 for "rate" and becomes 0.1 for "amount".
float RollStatAmount(float v, const std::string& increaseType);

}  // namespace qm::ItemManager_generator
