/*
 * Assembles battle stats by copying saved records into unit_base_stats and raising the copies.
 * Set_Stats drives it: for each deck id it fetches the record through get_default_stats, applies
 * the magic stones, then, for anything but a life tower, the unit's own bonuses. The second step
 * works on values the stones have already raised, so the order changes the result. Missing records
 * or keys travel as std::out_of_range and are caught per unit, so one bad entry does not stop the
 * rest.
 */
#include "economy/ItemManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <fmt/format.h>

#include "core/tool.h"
#include "economy/ItemManager_artifact.h"
#include "economy/ItemManager_magicstone.h"
#include "economy/ItemManager_part.h"
#include "economy/ItemManager_unit.h"
#include "engine/Log.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json_unit.h"

namespace qm::ItemManager {

namespace {

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A bonus applied to one stat value: rates raise it by its fraction (a cooldown shrinks by
// 1 + s instead), amounts add.
float Apply(const std::string& type, const std::string& key, float v, float s) {
    if (type == "amount") return v + s;
    // With 2.0 and a rate of 0.25 the cooldown becomes 1.6, not 1.5. An amount never gets here, so
    // it is added to a cooldown as it stands.
    if (key == "cool_atk") return v / (s + 1.0f);
    return v + v * s;
}

// Adds the unit's level, grade, part, artifact and research bonuses to its assembled record.
void AddStats_upgrades(int id, userData::ItemStats& record) {
    // The three sources are gathered before the record is written; a key missing in one of them
    // throws out to Set_Stats.
    const BonusSums sources[] = {ItemManager_unit::upgrade_values(id), ItemManager_part::upgrade_values(id),
                                 ItemManager_artifact::upgrade_values(id)};
    BonusSums sums;
    // Rates go before amounts, and the second pass reads what the first wrote: 100 with a rate of
    // 0.5 and an amount of 7 gives 157, where the other order would give 160.5.
    for (const std::string& type : calculate_types) {
        for (const std::string& key : upgrade_keys) {
            auto value = record.find(key);
            if (value == record.end()) continue;
            // Rates of different sources are summed, then applied once: 0.2 and 0.3 raise a value
            // by 0.5, not by 1.2 × 1.3.
            for (const BonusSums& source : sources) {
                auto t = source.find(type);
                if (t == source.end()) continue;
                auto k = t->second.find(key);
                if (k != t->second.end()) sums[type][key] += k->second;
            }
            // Research adds its level as an amount, and only to its own five keys; other
            // research keys (older saves keep "enemy_slow_amount") add nothing but do not
            // hold back the key's other bonuses.
            if (type == "amount" && Contains(research_keys, key)) {
                auto level = userData::data_enhance.find(key);
                if (level != userData::data_enhance.end() && level->second >= 1)
                    sums["amount"][key] += static_cast<float>(level->second);
            }
            auto t = sums.find(type);
            if (t == sums.end()) continue;
            auto s = t->second.find(key);
            if (s == t->second.end()) continue;
            const float v = tool::getFloatFromObject(value->second);
            // Without this skip an amount of 3 would turn -1 into 2 and give the unit the stat.
            if (v < 0) continue;  // a stat the unit does not have
            value.value() = Value(Apply(type, key, v, s->second));
        }
    }
}

}  // namespace

bool isTargetText(const std::string& targets, int unit_id) {
    if (targets == "all") return true;
    // Whole numbers only: the ids in use overlap as texts (1 inside 10).
    size_t i = 0;
    // Whatever is not a digit only separates numbers. "1,10" is read as 1 and then 10, so id 0
    // finds no match; an empty text matches nobody.
    while (i < targets.size()) {
        if (!std::isdigit(static_cast<unsigned char>(targets[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < targets.size() && std::isdigit(static_cast<unsigned char>(targets[end]))) ++end;
        if (tool::ToInt(targets.substr(i, end - i)) == unit_id) return true;
        i = end;
    }
    return false;
}

void Set_Stats() {
    unit_base_stats.clear();
    std::vector<int> ids = userData::unitIds_currentDeck();
    ids.push_back(userData::selected_lifeTowerId());
    for (int id : ids) {
        if (id < 0) continue;  // an empty deck slot
        if (unit_base_stats.count(id)) {
            engine::LogError(fmt::format("Battle stats: unit {} is twice in the deck; assembled once", id));
            continue;
        }
        // Points at the saved record, which stays unchanged and serves again below to undo a
        // failed assembly.
        const userData::ItemStats* saved = nullptr;
        try {
            saved = &get_default_stats(id);
        } catch (const std::out_of_range&) {
            engine::LogError(fmt::format("Battle stats: unit {} of the deck has no saved record", id));
            // No entry is made for this id, so get_base_stats throws for it later.
            continue;
        }
        unit_base_stats[id] = *saved;
        try {
            AddStats_magicstones(id);
            if (json_unit::type(id) != "lifetower") AddStats_upgrades(id, unit_base_stats[id]);
        } catch (const std::out_of_range& e) {
            engine::LogError(fmt::format("Battle stats: unit {} keeps its saved stats: {}", id, e.what()));
            // The failure may come after the stones were applied, so the whole record is put back
            // instead of keeping a half-raised one.
            unit_base_stats[id] = *saved;
        }
    }
}

const userData::ItemStats& get_base_stats(int unit_id) {
    return unit_base_stats.at(unit_id);
}

const userData::ItemStats& get_default_stats(int unit_id) {
    // The sheet type decides which of the two stores is asked, so a life tower id is never looked
    // up among the units.
    const bool lifetower = json_unit::type(unit_id) == "lifetower";
    const userData::ItemStats* record = nullptr;
    if (lifetower ? userData::HasLifeTower(unit_id) : userData::HasUnit(unit_id))
        record = lifetower ? userData::lifetower_stats(unit_id) : userData::unit_stats(unit_id);
    if (!record) throw std::out_of_range(fmt::format("no owned record of unit {}", unit_id));
    return *record;
}

void AddStats_magicstones(int unit_id) {
    // The entry must exist already; Set_Stats copies the saved record in before calling this.
    userData::ItemStats& record = unit_base_stats.at(unit_id);
    const BonusSums m = ItemManager_magicstone::upgrade_values();
    // Types are applied in the order the stones first brought them, not in calculate_types order.
    // On 100, a rate of 0.1 and an amount of 10 give 120 rate first, 121 amount first.
    for (const auto& [type, keys] : m) {
        if (type != "rate" && type != "amount") continue;
        for (const auto& [key, s] : keys) {
            auto value = record.find(key);
            if (value == record.end()) continue;
            const float v = tool::getFloatFromObject(value->second);
            if (v < 0) continue;
            value.value() = Value(Apply(type, key, v, s));
        }
    }
}

}  // namespace qm::ItemManager
