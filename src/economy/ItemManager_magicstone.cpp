/*
 * Sums the amounts of the slotted magic stones; slots that are empty or name a stone not owned are
 * skipped.
 */
#include "economy/ItemManager_magicstone.h"

#include "core/tool.h"
#include "playerdata/userData_items.h"
#include "sheets/json_magicstone.h"

namespace qm::ItemManager_magicstone {

BonusSums upgrade_values() {
    BonusSums sums;
    for (int uid : userData::getEquippedMagicstoneUniqueIds()) {
        if (uid < 0 || !userData::HasMagicstone(uid)) continue;
        const userData::ItemStats rec = userData::magicstone_stats(uid);
        auto idIt = rec.find("id");
        if (idIt == rec.end()) continue;
        const int id = idIt->second.AsInt();
        // The record is found by unique id, the sheet row by the "id" inside it. The entry exists
        // even if the stone has no amount.
        float& entry = sums[json_magicstone::increase_type(id)][json_magicstone::stat_type(id)];
        auto amount = rec.find("stat_amount");
        if (amount != rec.end()) entry += tool::getFloatFromObject(amount->second);
    }
    return sums;
}

}  // namespace qm::ItemManager_magicstone
