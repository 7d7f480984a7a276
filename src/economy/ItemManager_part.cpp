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
    if (!record) return ids;
    for (int slot = 0; slot < kSlots; ++slot) {
        auto it = record->find("part_slot_" + std::to_string(slot));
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

BonusSums upgrade_values(int unit_id) {
    BonusSums sums;
    for (int uid : get_equipped_part_ids(unit_id)) {
        if (!userData::HasPart(uid))
            throw std::out_of_range("slot names part " + std::to_string(uid) + ", not owned");
        if (!isTarget(uid, unit_id)) continue;
        const userData::ItemStats rec = userData::part_stats(uid);
        const int pid = userData::Get_partId(uid);
        float& own = sums[json_part::increase_type(pid)][json_part::stat_type(pid)];
        auto amount = rec.find("stat_amount");
        const float statAmount = amount != rec.end() ? tool::getFloatFromObject(amount->second) : 0.0f;
        if (amount != rec.end()) own += statAmount;
        auto level = rec.find("level_id");
        const int levelId =
            level != rec.end() && level->second.is(Value::Kind::Int) ? level->second.AsInt() : 0;
        if (levelId > 0) {
            const int row = json_part::upgrade_id_level(pid);
            ItemManager_bonus::TouchRow(sums, row);
            const std::string type = json_unit_upgrade::increase_type(row);
            const float rowAmount = json_unit_upgrade::upgrade_amount(row);
            // A rate level bonus grows the part's own amount; an amount one adds to its key.
            float& ownAgain = sums[json_part::increase_type(pid)][json_part::stat_type(pid)];
            if (type == "rate")
                ownAgain += rowAmount * statAmount * static_cast<float>(levelId);
            else if (type == "amount")
                sums["amount"][json_unit_upgrade::upgrade_key(row)] +=
                    rowAmount * static_cast<float>(levelId);
        }
        const int grade = ItemManager_bonus::RequiredInt(rec, "grade_id");
        for (int g = 1; g <= 4 && grade >= g; ++g)
            ItemManager_bonus::AddRow(sums, json_part::upgrade_id_grade(pid, g), 1.0f);
    }
    return sums;
}

}  // namespace qm::ItemManager_part
