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

}  // namespace qm::ItemManager_bonus
