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
    for (const auto& [deckId, slots] : kind->second)
        if (std::find(slots.begin(), slots.end(), artifact_id) != slots.end()) return true;
    return false;
}

BonusSums upgrade_values(int unit_id) {
    BonusSums sums;
    for (int id : userData::artifactIds_currentDeck()) {
        if (id < 0 || !isTarget(id, unit_id)) continue;
        const userData::ItemStats rec = userData::artifact_stats(id);
        float& own = sums[json_artifact::increase_type(id)][json_artifact::stat_type(id)];
        auto amount = rec.find("stat_amount");
        const float statAmount = amount != rec.end() ? tool::getFloatFromObject(amount->second) : 0.0f;
        if (amount != rec.end()) own += statAmount;
        auto level = rec.find("level_id");
        const int levelId =
            level != rec.end() && level->second.is(Value::Kind::Int) ? level->second.AsInt() : 0;
        if (levelId > 0) {
            const int row = json_artifact::upgrade_id_level(id);
            ItemManager_bonus::TouchRow(sums, row);
            const std::string type = json_unit_upgrade::increase_type(row);
            const float rowAmount = json_unit_upgrade::upgrade_amount(row);
            float& ownAgain = sums[json_artifact::increase_type(id)][json_artifact::stat_type(id)];
            if (type == "rate")
                ownAgain += rowAmount * statAmount * static_cast<float>(levelId);
            else if (type == "amount")
                sums["amount"][json_unit_upgrade::upgrade_key(row)] +=
                    rowAmount * static_cast<float>(levelId);
        }
        const int grade = ItemManager_bonus::RequiredInt(rec, "grade_id");
        for (int g = 1; g <= 4 && grade >= g; ++g)
            ItemManager_bonus::AddRow(sums, json_artifact::upgrade_id_grade(id, g), 1.0f);
    }
    return sums;
}

}  // namespace qm::ItemManager_artifact
