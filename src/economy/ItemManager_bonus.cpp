/*
 * Turns owned records and upgrade rows into entries of a BonusSums that the caller owns and passes
 * in. AddGear is the full calculation for one item; the smaller helpers serve it and the unit
 * bonuses.
 */
#include "economy/ItemManager_bonus.h"

#include <stdexcept>

#include "core/tool.h"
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
    // Indexing alone creates the entry at 0 and leaves an existing total as it is.
    sums[json_unit_upgrade::increase_type(row)][json_unit_upgrade::upgrade_key(row)];
}

void AddGear(BonusSums& sums, const userData::ItemStats& record, int sheetId, const GearSheet& sheet) {
    float& own = sums[sheet.increase_type(sheetId)][sheet.stat_type(sheetId)];
    auto amount = record.find("stat_amount");
    const float statAmount = amount != record.end() ? tool::getFloatFromObject(amount->second) : 0.0f;
    if (amount != record.end()) own += statAmount;
    auto level = record.find("level_id");
    const int levelId =
        level != record.end() && level->second.is(Value::Kind::Int) ? level->second.AsInt() : 0;
    if (levelId > 0) {
        const int row = sheet.upgrade_id_level(sheetId);
        TouchRow(sums, row);
        const std::string type = json_unit_upgrade::increase_type(row);
        const float rowAmount = json_unit_upgrade::upgrade_amount(row);
        // Looked up again: the rows touched above may have moved the sums' entries.
        float& ownAgain = sums[sheet.increase_type(sheetId)][sheet.stat_type(sheetId)];
        // An own amount of 10 with a row amount of 0.1 at level 3 adds 3, making 13, under the
        // item's own type and key rather than the row's.
        if (type == "rate")
            ownAgain += rowAmount * statAmount * static_cast<float>(levelId);
        else if (type == "amount")
            sums["amount"][json_unit_upgrade::upgrade_key(row)] += rowAmount * static_cast<float>(levelId);
    }
    const int grade = RequiredInt(record, "grade_id");
    // Grades accumulate: grade 3 adds rows 1, 2 and 3, grade 0 adds none, and a grade above 4
    // stops at row 4.
    for (int g = 1; g <= 4 && grade >= g; ++g) AddRow(sums, sheet.upgrade_id_grade(sheetId, g), 1.0f);
}

}  // namespace qm::ItemManager_bonus
