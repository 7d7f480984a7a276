#pragma once

#include "economy/ItemManager.h"

// The bonuses of the magic stones set in the life-stone slots; they count for every deck
// unit and for the life tower alike.
namespace qm::ItemManager_magicstone {

// The totals of every owned magic stone in a slot: its "stat_amount" under its sheet row's
// increase type and stat key.
BonusSums upgrade_values();

}  // namespace qm::ItemManager_magicstone
