#include "economy/ItemManager_bonus.h"

#include <stdexcept>

#include "sheets/json_unit_upgrade.h"

namespace qm::ItemManager_bonus {

int RequiredInt(const userData::ItemStats& record, const std::string& key) {
    auto it = record.find(key);
    if (it == record.end()) throw std::out_of_range("record without \"" + key + "\"");
    return it->second.AsInt();
}

void AddRow(BonusSums& sums, int row, float factor) {
    sums[json_unit_upgrade::increase_type(row)][json_unit_upgrade::upgrade_key(row)] +=
        json_unit_upgrade::upgrade_amount(row) * factor;
}

void TouchRow(BonusSums& sums, int row) {
    sums[json_unit_upgrade::increase_type(row)][json_unit_upgrade::upgrade_key(row)];
}

}  // namespace qm::ItemManager_bonus
