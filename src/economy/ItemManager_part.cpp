/*
 * Totals the bonuses of the parts slotted in one unit. The slots hold unique ids: these lead to
 * the owned record, while Get_partId gives the sheet id needed for targets and upgrade rows.
 */
#include "economy/ItemManager_part.h"

#include <stdexcept>
#include <string>

#include "core/tool.h"
#include "economy/ItemManager_bonus.h"
#include "playerdata/userData_items.h"
#include "sheets/json_part.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::ItemManager_part {

namespace {
constexpr int kSlots = 5;
}

std::vector<int> get_equipped_part_ids(int unit_id) {
    std::vector<int> ids;
    const userData::ItemStats* record = userData::unit_stats(unit_id);
    // A unit without a record counts as having no parts; this is not an error here.
    if (!record) return ids;
    for (int slot = 0; slot < kSlots; ++slot) {
        auto it = record->find("part_slot_" + std::to_string(slot));
        // A slot that is missing, not an int or negative is skipped, so the result can be shorter
        // than five.
        if (it != record->end() && it->second.is(Value::Kind::Int) && it->second.AsInt() >= 0)
            ids.push_back(it->second.AsInt());
    }
    return ids;
}

bool isTarget(int part_unique_id, int unit_id) {
    return ItemManager::isTargetText(json_part::targets(userData::Get_partId(part_unique_id)), unit_id);
}

bool is_equipped(int part_unique_id) {
    return userData::Is_equipped_part(part_unique_id);
}

namespace {
const ItemManager_bonus::GearSheet kSheet{json_part::increase_type, json_part::stat_type,
                                          json_part::upgrade_id_level, json_part::upgrade_id_grade};
}  // namespace

BonusSums upgrade_values(int unit_id) {
    BonusSums sums;
    for (int uid : get_equipped_part_ids(unit_id)) {
        // Ownership is checked before the target, so an unowned part fails the unit's assembly
        // even if it would not have applied.
        if (!userData::HasPart(uid))
            throw std::out_of_range("slot names part " + std::to_string(uid) + ", not owned");
        if (!isTarget(uid, unit_id)) continue;
        const userData::ItemStats rec = userData::part_stats(uid);
        const int pid = userData::Get_partId(uid);
        ItemManager_bonus::AddGear(sums, rec, pid, kSheet);
    }
    return sums;
}

}  // namespace qm::ItemManager_part
