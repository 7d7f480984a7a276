#pragma once

#include <string>

#include "core/Value.h"

// The random draws behind rewards: the grade of a new item from a chance list chosen by the
// kind of box, the id of a new unit, life tower, part, magic stone or artifact, the kind of a
// powder reward, and the grade stones refunded for a dismantled item. Every draw reads the
// current tables (config_chances, the sheets) and player data, keeps no state of its own and
// takes its numbers from engine::Random::Game().
//
// A chance list that config_chances does not hold throws std::out_of_range; a draw from an
// empty pool (the sheets and the starting items keep every pool filled) throws
// std::logic_error.
namespace qm::RandomSystem {

// A grade 0 to 6 from the named chance list: the first grade g in 0..5 whose running sum of
// chances (single precision, from grade 0 up) exceeds a uniform float in [0, 1], else 6. The
// seventh chance is never read: grade 6 gets what the first six leave.
int Get_newGradeId(const std::string& type);
int newGradeId_default();             // "default"
int newGradeId_unit();                // "box_unit"
int newGradeId_part();                // "box_part"
int newGradeId_part_special();        // "box_part_special"
int newGradeId_magicstone();          // "box_magicstone"
int newGradeId_magicstone_special();  // "box_magicstone_special"
int newGradeId_artifact();            // "default"

// A unit id picked uniformly from the owned units plus at most two unowned units drawn first.
int newItemId_unit();
// A life-tower id picked uniformly from the owned life towers plus one unowned one, if any.
int newItemId_lifetower();
// A part id from the draw tiers 0 up to the smaller of the largest tier and the account level
// divided by 4; an id listed in two tiers counts twice.
int newItemId_part();
// A magic-stone id, the same way over the gacha levels.
int newItemId_magicstone();
// Any artifact id, uniformly.
int newItemId_artifact();

// "powder_bone", "powder_wood" or "powder_metal", a third of the time each.
std::string Get_powder_general();
// The refund for dismantling an item of grade grade_id: a resource record {"item_type":
// "resource", "amount", "item_id"}: spirit stones (g·g + 1) below epic, else unique stones
// (2, 15, 40, 100 for epic to supreme; g·g + 1 above).
Dict Get_stone_byGrade(int grade_id);

}  // namespace qm::RandomSystem
