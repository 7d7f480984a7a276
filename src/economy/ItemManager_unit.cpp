/*
 * Totals what an owned unit gains from its own level and grade, reading the saved record rather
 * than the assembled one.
 */
#include "economy/ItemManager_unit.h"

#include <stdexcept>

#include "economy/ItemManager_bonus.h"
#include "playerdata/userData_items.h"
#include "sheets/json_unit.h"

namespace qm::ItemManager_unit {

BonusSums upgrade_values(int unit_id) {
    const userData::ItemStats* saved = userData::unit_stats(unit_id);
    if (!saved) throw std::out_of_range("no unit records");
    const userData::ItemStats record = *saved;
    BonusSums sums;
    auto level = record.find("level_id");
    // The level row is multiplied, not repeated: 0.05 at level 4 adds 0.2. A missing level or
    // level 0 adds nothing, whereas a missing grade throws.
    if (level != record.end() && level->second.is(Value::Kind::Int) && level->second.AsInt() > 0)
        ItemManager_bonus::AddRow(sums, json_unit::upgrade_id_level(unit_id),
                                  static_cast<float>(level->second.AsInt()));
    const int grade = ItemManager_bonus::RequiredInt(record, "grade_id");
    for (int g = 1; g <= 4 && grade >= g; ++g)
        ItemManager_bonus::AddRow(sums, json_unit::upgrade_id_grade(unit_id, g), 1.0f);
    return sums;
}

}  // namespace qm::ItemManager_unit
