/*
 * Totals the bonuses of the current deck's artifacts for one unit: empty slots and artifacts aimed
 * at other units are passed over, and the rest go through the shared gear calculation. An artifact
 * id serves both as record key and as sheet id.
 */
#include "economy/ItemManager_artifact.h"

#include <algorithm>

#include "core/tool.h"
#include "economy/ItemManager_bonus.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json_artifact.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::ItemManager_artifact {

bool isTarget(int artifact_id, int unit_id) {
    return ItemManager::isTargetText(json_artifact::targets(artifact_id), unit_id);
}

bool is_equipped(int artifact_id) {
    auto kind = userData::data_decks.find("artifact");
    if (kind == userData::data_decks.end()) return false;
    // Searches every deck id, not just the current one, so an artifact in an unused deck still
    // counts as equipped.
    for (const auto& [deckId, slots] : kind->second)
        if (std::find(slots.begin(), slots.end(), artifact_id) != slots.end()) return true;
    return false;
}

namespace {
// Points the shared AddGear at the artifact sheet's columns.
const ItemManager_bonus::GearSheet kSheet{json_artifact::increase_type, json_artifact::stat_type,
                                          json_artifact::upgrade_id_level, json_artifact::upgrade_id_grade};
}  // namespace

BonusSums upgrade_values(int unit_id) {
    BonusSums sums;
    for (int id : userData::artifactIds_currentDeck()) {
        if (id < 0 || !isTarget(id, unit_id)) continue;
        const userData::ItemStats rec = userData::artifact_stats(id);
        ItemManager_bonus::AddGear(sums, rec, id, kSheet);
    }
    return sums;
}

}  // namespace qm::ItemManager_artifact
