/*
 * Gives access to the owned items in data_myItems, a map from category to id to stat record, and
 * forwards magic-stone slot and pending-item calls to their own namespaces. The owned-item lookups
 * rest on Find, which reports a missing record as null; the helpers above it turn that null into
 * an exception, an empty record or a fallback number. Which helper an accessor uses therefore
 * decides what its caller must check first. Records are handed out by pointer or reference into
 * the store, so writes through them take effect at once.
 */
#include "playerdata/userData_items.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/Statics.h"
#include "playerdata/userData_myItems.h"
#include "playerdata/userData_myItems_magicstone.h"
#include "playerdata/userData_myItems_temp.h"

namespace qm::userData {
namespace {

constexpr int kPartSlots = 5;

// Builds the record keys of a unit's part slots: n runs from 0 to 4, giving "part_slot_0" to
// "part_slot_4".
std::string PartSlotKey(int n) {
    return "part_slot_" + std::to_string(n);
}

// The stored record, or null when category or id is missing.
ItemStats* Find(const std::string& category, int id) {
    // Using find keeps a mere question from creating an empty category. The non-const inner map is
    // reached through value(), because the iterator of an ordered_map gives only const access
    // through its arrow.
    auto c = data_myItems.find(category);
    if (c == data_myItems.end()) return nullptr;
    auto it = c.value().find(id);
    // The pointer leads into the map itself, so do not keep it across an erase in the same
    // category.
    return it == c.value().end() ? nullptr : &it.value();
}

// The stored record of an item the caller knows to be owned.
ItemStats& Owned(const std::string& category, int id) {
    // For callers that treat a missing item as a mistake; the exception text names the category
    // and id.
    ItemStats* stats = Find(category, id);
    if (!stats) throw std::out_of_range(fmt::format("no owned {} {}", category, id));
    return *stats;
}

// The answer for a record that is not there: empty, and reaching no store.
ItemStats& Missing() {
    static ItemStats scratch;
    static const engine::StartValues localStartValues{scratch};
    // One record serves every miss, so it is emptied before each use: whatever a caller wrote into
    // it after an earlier miss must not show up as stats of the next missing item. References from
    // two misses are the same object.
    scratch.clear();
    return scratch;
}

// Lets a caller read or write without a null check; when the item is missing, the write lands in
// the scratch record and is lost at the next miss.
ItemStats& OrMissing(const std::string& category, int id) {
    ItemStats* stats = Find(category, id);
    return stats ? *stats : Missing();
}

std::vector<int> Keys(const std::string& category) {
    // The ids are copied out in the map's order, so a caller may add or remove items while walking
    // the list.
    std::vector<int> ids;
    auto c = data_myItems.find(category);
    if (c == data_myItems.end()) return ids;
    for (const auto& [id, stats] : c->second) ids.push_back(id);
    return ids;
}

int IntOr(const std::string& category, int id, const std::string& key, int fallback) {
    const ItemStats* stats = Find(category, id);
    if (!stats) return fallback;
    auto it = stats->find(key);
    // The fallback covers both a missing record and a record without the key; the caller cannot
    // tell the two apart.
    return it == stats->end() ? fallback : it->second.AsInt();
}

}  // namespace

// --- owned items ---

void Add_myItem(const std::string& category, int item_id, const ItemStats& stats) {
    userData_myItems::Add(category, item_id, stats);
}

bool HasItem(const std::string& type, int id) {
    return Find(type, id) != nullptr;
}
bool HasUnit(int unitId) {
    return HasItem("unit", unitId);
}
bool HasLifeTower(int towerId) {
    return HasItem("lifetower", towerId);
}
bool HasTotem(int id) {
    return HasItem("totem", id);
}
bool HasArtifact(int id) {
    return HasItem("artifact", id);
}
bool HasPart(int unique_id) {
    return HasItem("part", unique_id);
}
bool HasMagicstone(int unique_id) {
    return HasItem("magicstone", unique_id);
}

ItemStats* unit_stats(int unitId) {
    // Null means only that the whole category is absent. If units exist but this id is not among
    // them, Owned throws, so check HasUnit first when ownership is uncertain.
    if (!data_myItems.contains("unit")) return nullptr;
    return &Owned("unit", unitId);
}
ItemStats* lifetower_stats(int lifetowerId) {
    // Same split as unit_stats: null without the category, an exception for an unknown id within
    // it.
    if (!data_myItems.contains("lifetower")) return nullptr;
    return &Owned("lifetower", lifetowerId);
}

ItemStats& part_stats(int unique_id) {
    // An empty record is the sign that the part is not owned; HasPart asks directly.
    return OrMissing("part", unique_id);
}
ItemStats& artifact_stats(int artifact_id) {
    return OrMissing("artifact", artifact_id);
}
ItemStats& Get_item_stats(const std::string& item_type, int item_id) {
    return OrMissing(item_type, item_id);
}

ItemStats& totem_stats(int totem_id) {
    // Unlike the part and artifact versions, this throws for a missing item, since there is no
    // record a write could usefully reach.
    return Owned("totem", totem_id);
}
ItemStats& magicstone_stats(int unique_id) {
    return Owned("magicstone", unique_id);
}

std::vector<int> Get_towerIdsAll_inMyItems() {
    return Keys("unit");
}
std::vector<int> Get_myLifetowerIdsAll() {
    return Keys("lifetower");
}
std::vector<int> Get_artifactIdsAll_inMyItems() {
    return Keys("artifact");
}
std::vector<int> Get_myTotemIdsAll() {
    return Keys("totem");
}
std::vector<int> Get_myPartIdsAll() {
    return Keys("part");
}
std::vector<int> getMagicstoneUniqueIds_inMyItems() {
    return Keys("magicstone");
}

int Get_itemId(const std::string& item_type, int id) {
    // The argument is the key of the record in its category, and the result is the "id" stored
    // inside it. For parts and magic stones the key is a unique id, so the two can differ. A
    // missing item or a missing "id" throws.
    return Owned(item_type, id).at("id").AsInt();
}
int Get_partId(int unique_id) {
    return IntOr("part", unique_id, "id", -1);
}
int GetMagicstoneId_byUniqueId(int unique_id) {
    return IntOr("magicstone", unique_id, "id", -1);
}
int Get_gradeId(const std::string& item_type, int item_id) {
    // A missing item gives -1 here, while Get_levelId throws for it.
    return IntOr(item_type, item_id, "grade_id", -1);
}
int Get_levelId(const std::string& item_type, int item_id) {
    return Owned(item_type, item_id).at("level_id").AsInt();
}

float Get_item_stat(const std::string& item_type, int id, const std::string& stat_key) {
    const ItemStats* stats = Find(item_type, id);
    // Both a missing item and a missing stat give -1, so a stat that really holds -1 looks the
    // same as an absent one.
    if (!stats) return -1;
    auto it = stats->find(stat_key);
    return it == stats->end() ? -1.0f : it->second.AsFloat();
}

void Set_item_stat(const std::string& item_type, int unit_id, const std::string& stat_key, float amount) {
    ItemStats* stats = Find(item_type, unit_id);
    if (!stats) return;
    auto it = stats->find(stat_key);
    // Only a stat the record already has is overwritten; an unknown stat name or item is ignored
    // and adds nothing.
    if (it != stats->end()) it.value() = amount;
}

void Set_gradeId(const std::string& item_type, int item_id, int value) {
    // The item must be owned, but the key need not exist: operator[] adds it, unlike
    // Set_item_stat.
    Owned(item_type, item_id)["grade_id"] = value;
}
void Set_levelId(const std::string& item_type, int item_id, int value) {
    Owned(item_type, item_id)["level_id"] = value;
}

std::vector<int> partIds_inUnit(int unit_id) {
    std::vector<int> ids;
    ItemStats* stats = Find("unit", unit_id);
    if (!stats) return ids;
    // Goes by slot number, so the ids come in slot order, and an empty slot stored as -1 is part
    // of the result. This read can also change the record: a slot key it lacks is added as -1.
    for (int n = 0; n < kPartSlots; ++n) {
        auto it = stats->find(PartSlotKey(n));
        if (it != stats->end())
            ids.push_back(it->second.AsInt());
        else
            (*stats)[PartSlotKey(n)] = -1;
    }
    return ids;
}

int part_count_inUnit(int unit_id) {
    // Reads the stored count; it is not worked out from the part slots.
    return Owned("unit", unit_id).at("part_count").AsInt();
}

ItemStats Get_parts_inMyItem(const std::string& category, int unit_id) {
    const ItemStats& stats = Owned(category, unit_id);
    ItemStats parts;
    // Returns copies, so changing the result leaves the item alone. All five slot keys must be
    // present, as at() throws for the first one missing.
    for (int n = 0; n < kPartSlots; ++n) parts[PartSlotKey(n)] = stats.at(PartSlotKey(n));
    return parts;
}

bool Is_equipped_part(int unique_id_part) {
    auto units = data_myItems.find("unit");
    if (units == data_myItems.end()) return false;
    // Searches units only, over each key containing "part_slot". An empty slot holds -1, so
    // passing -1 answers true once a unit has a free slot.
    for (const auto& [id, stats] : units->second)
        for (const auto& [key, value] : stats)
            if (key.find("part_slot") != std::string::npos && value.AsInt() == unique_id_part) return true;
    return false;
}

void RemoveMagicstoneUniqueId_inInventory(int unique_id) {
    auto stones = data_myItems.find("magicstone");
    // Erasing an id that is not there does nothing, and the remaining stones keep their order.
    // Only the item record goes; a slot assignment is cleared through SetEmpty_bySlotKey.
    if (stones != data_myItems.end()) stones.value().erase(unique_id);
}

int Get_boxCount(const std::string& box_name) {
    // Boxes are counted in data_resources under their name, not among the items; an unknown name
    // counts as 0 and is not added.
    auto it = data_resources.find(box_name);
    return it == data_resources.end() ? 0 : it->second;
}

// --- magic-stone slots ---

std::vector<int> getEquippedMagicstoneUniqueIds() {
    // The namespace prefix is needed in these forwarding calls: the bare name would find this very
    // function and recurse without end.
    return userData_myItems_magicstone::getEquippedMagicstoneUniqueIds();
}
bool IsEquippedMagicstoneUniqueId(int unique_id) {
    return userData_myItems_magicstone::IsEquippedMagicstoneUniqueId(unique_id);
}
int GetEmptyMagicstoneSlotId_byTowerSlot(int tower_slot_id) {
    return userData_myItems_magicstone::GetEmptyMagicstoneSlotId_byTowerSlot(tower_slot_id);
}
std::vector<int> GetMagicstoneUniqueIds_byTowerSlot(int tower_slot_id) {
    return userData_myItems_magicstone::GetMagicstoneUniqueIds_byTowerSlot(tower_slot_id);
}
int GetMagicstoneUniqueId_bySlotKey(const std::string& slot_key) {
    return userData_myItems_magicstone::GetMagicstoneUniqueId_bySlotKey(slot_key);
}
void SetMagicstoneUniqueId_toSlotKey(int unique_id, const std::string& slot_key) {
    userData_myItems_magicstone::SetMagicstoneUniqueId_toSlotKey(unique_id, slot_key);
}
bool IsStone_inSlotKey(const std::string& slot_key) {
    return userData_myItems_magicstone::IsStone_inSlotKey(slot_key);
}
void SetEmpty_bySlotKey(const std::string& slot_key) {
    userData_myItems_magicstone::SetEmpty_bySlotKey(slot_key);
}
std::string Get_slotKey_byUniqueId(int unique_id) {
    return userData_myItems_magicstone::Get_slotKey_byUniqueId(unique_id);
}
std::vector<int> GetNotEquippedMagicstoneUniqueIds_byAttribute(const std::string& attribute_key) {
    return userData_myItems_magicstone::GetNotEquippedMagicstoneUniqueIds_byAttribute(attribute_key);
}

// --- pending items ---

void Add_myTempItem(const std::string& category, int unique_id, const ItemStats& stats) {
    // Pending items go through their own namespace; HasItem and the other lookups above search
    // data_myItems alone.
    userData_myItems_temp::Add(category, unique_id, stats);
}
std::vector<std::string> Get_categories_inMyItemsTemp() {
    return userData_myItems_temp::Get_categories_inMyItemsTemp();
}
std::vector<int> Get_uniqueIds_inMyItemsTemp(const std::string& key) {
    return userData_myItems_temp::Get_uniqueIds_inMyItemsTemp(key);
}
int Get_gradeId_myTempItem(const std::string& category, int unique_id) {
    return userData_myItems_temp::Get_gradeId_myTempItem(category, unique_id);
}
int Get_levelId_myTempItem(const std::string& category, int unique_id) {
    return userData_myItems_temp::Get_levelId_myTempItem(category, unique_id);
}
int Get_itemId_myTempItem(const std::string& category, int unique_id) {
    return userData_myItems_temp::Get_itemId_myTempItem(category, unique_id);
}
ItemStats* Get_itemStats_myTempItem(const std::string& category, int unique_id) {
    return userData_myItems_temp::Get_itemStats_myTempItem(category, unique_id);
}
tsl::ordered_map<int, ItemStats*> Get_itemStats_myTempItemsAll() {
    return userData_myItems_temp::Get_itemStats_myTempItemsAll();
}
void Remove_myTempItem_inCategory(int unique_id, const std::string& category) {
    // The unique id comes first here and the category second, the reverse of the other
    // pending-item calls.
    userData_myItems_temp::Remove_myTempItem_inCategory(unique_id, category);
}
void Remove_myTempItem(int unique_id) {
    userData_myItems_temp::Remove_myTempItem(unique_id);
}

}  // namespace qm::userData
