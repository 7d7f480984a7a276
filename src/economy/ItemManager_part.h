#pragma once

#include <vector>

#include "economy/ItemManager.h"

// The bonuses of the parts in a unit's slots, for the battle stat assembly and the base camp.
namespace qm::ItemManager_part {

// The part totals of the unit's slotted parts that target it: each part's own stat with its
// level bonus, plus its grade 1 to 4 bonuses.
BonusSums upgrade_values(int unit_id);
// The part unique ids in "part_slot_0".."part_slot_4" of the unit's saved record that are 0
// or more, in slot order.
std::vector<int> get_equipped_part_ids(int unit_id);
// Whether the part's target text names the unit (ItemManager::isTargetText).
bool isTarget(int part_unique_id, int unit_id);
// Whether any owned unit holds the part in a slot.
bool is_equipped(int part_unique_id);

}  // namespace qm::ItemManager_part
