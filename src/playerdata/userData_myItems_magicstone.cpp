/*
 * Keeps magic stones in life-tower slots by reading and writing entries of the player statistics.
 * A slot position becomes a slot key and then an entry name, and most lookups go through Value,
 * which turns a missing entry into -1. Nothing is cached, so a query sees the latest set or
 * removal.
 */
#include "playerdata/userData_myItems_magicstone.h"

#include <algorithm>

#include "playerdata/userData.h"
#include "sheets/json_magicstone.h"

namespace qm::userData_myItems_magicstone {
namespace {

std::string EntryOf(const std::string& slot_key) {
    return "LIFE_TOWER_SLOT_" + slot_key;
}

// The slot's stone, or -1 for a missing entry (a stored negative is answered as stored).
int Value(const std::string& slot_key) {
    auto it = userData::data_player_stats.find(EntryOf(slot_key));
    return it == userData::data_player_stats.end() ? -1 : it->second;
}

}  // namespace

std::string SlotKey(int tower_slot_id, int stone_slot_id) {
    return std::to_string(tower_slot_id) + "_" + std::to_string(stone_slot_id);
}

std::vector<int> getEquippedMagicstoneUniqueIds() {
    std::vector<int> ids;
    for (int t = 0; t < kTowerSlots; ++t)
        for (int id : GetMagicstoneUniqueIds_byTowerSlot(t)) ids.push_back(id);
    return ids;
}

bool IsEquippedMagicstoneUniqueId(int unique_id) {
    // The list leaves out negative values, so asking for -1 answers false even when slots are
    // empty.
    std::vector<int> ids = getEquippedMagicstoneUniqueIds();
    return std::find(ids.begin(), ids.end(), unique_id) != ids.end();
}

int GetEmptyMagicstoneSlotId_byTowerSlot(int tower_slot_id) {
    // Gaps are found first: with stones in slots 0 and 2 only, the answer is 1.
    for (int s = 0; s < kStoneSlots; ++s)
        if (!IsStone_inSlotKey(SlotKey(tower_slot_id, s))) return s;
    return -1;
}

std::vector<int> GetMagicstoneUniqueIds_byTowerSlot(int tower_slot_id) {
    std::vector<int> ids;
    for (int s = 0; s < kStoneSlots; ++s) {
        int id = Value(SlotKey(tower_slot_id, s));
        if (id >= 0) ids.push_back(id);
    }
    return ids;
}

int GetMagicstoneUniqueId_bySlotKey(const std::string& slot_key) {
    return Value(slot_key);
}

void SetMagicstoneUniqueId_toSlotKey(int unique_id, const std::string& slot_key) {
    // No other slot is touched: a stone set to "3_1" while still in "3_0" counts in both, and
    // Get_slotKey_byUniqueId answers "3_0", until the caller empties the old slot.
    userData::data_player_stats[EntryOf(slot_key)] = unique_id;
}

bool IsStone_inSlotKey(const std::string& slot_key) {
    return Value(slot_key) >= 0;
}

void SetEmpty_bySlotKey(const std::string& slot_key) {
    userData::data_player_stats.erase(EntryOf(slot_key));
}

std::string Get_slotKey_byUniqueId(int unique_id) {
    for (int t = 0; t < kTowerSlots; ++t)
        for (int s = 0; s < kStoneSlots; ++s) {
            std::string key = SlotKey(t, s);
            // Looks up the entry itself instead of using Value, whose -1 for a missing entry would
            // make a search for -1 match an absent slot.
            auto it = userData::data_player_stats.find(EntryOf(key));
            if (it != userData::data_player_stats.end() && it->second == unique_id) return key;
        }
    return "";
}

std::vector<int> GetNotEquippedMagicstoneUniqueIds_byAttribute(const std::string& attribute_key) {
    std::vector<int> ids;
    auto stones = userData::data_myItems.find("magicstone");
    if (stones == userData::data_myItems.end()) return ids;
    // Built once before the loop, since each call walks all thirty slots.
    std::vector<int> equipped = getEquippedMagicstoneUniqueIds();
    for (const auto& [unique_id, stats] : stones->second) {
        if (std::find(equipped.begin(), equipped.end(), unique_id) != equipped.end()) continue;
        // A stone without an "id" entry makes at() throw std::out_of_range; equipped stones are
        // skipped before this.
        if (json_magicstone::attribute(stats.at("id").AsInt()) == attribute_key) ids.push_back(unique_id);
    }
    return ids;
}

}  // namespace qm::userData_myItems_magicstone
