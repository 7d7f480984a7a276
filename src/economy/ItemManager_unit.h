#pragma once

#include "economy/ItemManager.h"

// The level and grade bonuses of an owned unit, for the battle stat assembly.
namespace qm::ItemManager_unit {

// The level bonus (row × level id) and the bonuses of grades 1 to 4 of an owned unit.
BonusSums upgrade_values(int unit_id);

}  // namespace qm::ItemManager_unit
