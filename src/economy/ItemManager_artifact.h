#pragma once

#include "economy/ItemManager.h"

// The bonuses of the current artifact deck, for the battle stat assembly and the base camp.
namespace qm::ItemManager_artifact {

// The totals of the current deck's artifacts that target the unit, computed as for parts.
BonusSums upgrade_values(int unit_id);
// Whether the artifact's target text names the unit (ItemManager::isTargetText).
bool isTarget(int artifact_id, int unit_id);
// Whether any artifact deck of any deck id holds the artifact.
bool is_equipped(int artifact_id);

}  // namespace qm::ItemManager_artifact
