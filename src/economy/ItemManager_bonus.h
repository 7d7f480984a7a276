#pragma once

#include <string>

#include "economy/ItemManager.h"
#include "playerdata/userData.h"

// The reads the bonus sources share: strict record values and the upgrade-row entry.
namespace qm::ItemManager_bonus {

// The int under key; a missing key fails the assembly (std::out_of_range naming it).
int RequiredInt(const userData::ItemStats& record, const std::string& key);
// Adds an upgrade row's amount × factor under the row's increase type and stat key.
void AddRow(BonusSums& sums, int row, float factor);
// Makes sure the entry of the row's increase type and stat key exists.
void TouchRow(BonusSums& sums, int row);

// The sheet readers of a gear kind whose items carry their own stat, a level bonus row and
// grade bonus rows (artifacts and parts), by sheet id.
struct GearSheet {
    std::string (*increase_type)(int id);
    std::string (*stat_type)(int id);
    int (*upgrade_id_level)(int id);
    int (*upgrade_id_grade)(int id, int gradeId);
};
// Adds one owned item's bonuses from its record: its own stat amount; from level 1 on its level
// row (a rate row grows the own amount by amount × level, an amount row adds amount × level to
// the row's key); and the rows of grades 1..4 it has reached ("grade_id" is required).
void AddGear(BonusSums& sums, const userData::ItemStats& record, int sheetId, const GearSheet& sheet);

}  // namespace qm::ItemManager_bonus
