#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "playerdata/userData.h"

// The accessors of the owned items (userData::data_myItems), the magic-stone slots and the
// pending items (userData::data_myItems_temp) through which the rest of the game reads and
// changes them. Owned units, life towers, artifacts and totems are keyed by sheet id, parts
// and magic stones by unique id; every pending item by unique id. Values are read with their
// exact kinds. No accessor saves: the caller saves with Save_myItems, Save_myItems_temp or,
// for the slots, Save_player_stats. Main thread only.
//
// Accessors documented as needing an owned item throw std::out_of_range for one that is not
// (a caller's mistake); the others answer -1, an empty list or an empty record.
namespace qm::userData {

// --- owned items ---

// Stores a copy of stats under item_id (userData_myItems::Add).
void Add_myItem(const std::string& category, int item_id, const ItemStats& stats);
// Whether the category exists and holds the id.
bool HasItem(const std::string& type, int id);
bool HasUnit(int unitId);
bool HasLifeTower(int towerId);
bool HasTotem(int id);
bool HasArtifact(int id);
bool HasPart(int unique_id);
bool HasMagicstone(int unique_id);
// The stored record itself (changes reach the store); null when the category is missing; the
// id must be owned.
ItemStats* unit_stats(int unitId);
ItemStats* lifetower_stats(int lifetowerId);
// The stored record, or, when category or id is missing, a fresh empty record that belongs to
// no store (valid until the next such miss).
ItemStats& part_stats(int unique_id);
ItemStats& artifact_stats(int artifact_id);
ItemStats& Get_item_stats(const std::string& item_type, int item_id);
// The stored record; the id must be owned.
ItemStats& totem_stats(int totem_id);
ItemStats& magicstone_stats(int unique_id);
// New lists of the keys of "unit", "lifetower", "artifact", "totem", "part", "magicstone";
// empty when the category is missing.
std::vector<int> Get_towerIdsAll_inMyItems();
std::vector<int> Get_myLifetowerIdsAll();
std::vector<int> Get_artifactIdsAll_inMyItems();
std::vector<int> Get_myTotemIdsAll();
std::vector<int> Get_myPartIdsAll();
std::vector<int> getMagicstoneUniqueIds_inMyItems();
// The record's "id"; the item must be owned.
int Get_itemId(const std::string& item_type, int id);
// The sheet "id" of an owned part or magic stone; -1 when category, item or key is missing.
int Get_partId(int unique_id);
int GetMagicstoneId_byUniqueId(int unique_id);
// "grade_id"; -1 when category, item or key is missing.
int Get_gradeId(const std::string& item_type, int item_id);
// "level_id"; the item must be owned.
int Get_levelId(const std::string& item_type, int item_id);
// A float stat of an owned item; -1 when category, item or key is missing.
float Get_item_stat(const std::string& item_type, int id, const std::string& stat_key);
// Writes a float stat only when the item holds the key already.
void Set_item_stat(const std::string& item_type, int unit_id, const std::string& stat_key, float amount);
// Write "grade_id" or "level_id" as an int; the item must be owned.
void Set_gradeId(const std::string& item_type, int item_id, int value);
void Set_levelId(const std::string& item_type, int item_id, int value);
// The values of "part_slot_0".."part_slot_4" of an owned unit in slot order; a missing slot key
// is written as -1 and left out of this answer. Empty for a unit not owned.
std::vector<int> partIds_inUnit(int unit_id);
// The unit's "part_count"; the unit must be owned.
int part_count_inUnit(int unit_id);
// A new record with copies of the five part-slot entries of an owned item, which must exist.
ItemStats Get_parts_inMyItem(const std::string& category, int unit_id);
// Whether any owned unit holds the part's unique id in a part slot.
bool Is_equipped_part(int unique_id_part);
// Removes the owned magic stone when present.
void RemoveMagicstoneUniqueId_inInventory(int unique_id);
// The count under box_name in the legacy balances (userData::data_resources); 0 when absent.
int Get_boxCount(const std::string& box_name);

// --- magic-stone slots ---
// Each is the operation of the same name in userData_myItems_magicstone, documented there.

std::vector<int> getEquippedMagicstoneUniqueIds();
bool IsEquippedMagicstoneUniqueId(int unique_id);
int GetEmptyMagicstoneSlotId_byTowerSlot(int tower_slot_id);
std::vector<int> GetMagicstoneUniqueIds_byTowerSlot(int tower_slot_id);
int GetMagicstoneUniqueId_bySlotKey(const std::string& slot_key);
void SetMagicstoneUniqueId_toSlotKey(int unique_id, const std::string& slot_key);
bool IsStone_inSlotKey(const std::string& slot_key);
void SetEmpty_bySlotKey(const std::string& slot_key);
std::string Get_slotKey_byUniqueId(int unique_id);
std::vector<int> GetNotEquippedMagicstoneUniqueIds_byAttribute(const std::string& attribute_key);

// --- pending items ---
// Each is the operation of userData_myItems_temp documented there (Add_myTempItem is its Add).

void Add_myTempItem(const std::string& category, int unique_id, const ItemStats& stats);
std::vector<std::string> Get_categories_inMyItemsTemp();
std::vector<int> Get_uniqueIds_inMyItemsTemp(const std::string& key);
int Get_gradeId_myTempItem(const std::string& category, int unique_id);
int Get_levelId_myTempItem(const std::string& category, int unique_id);
int Get_itemId_myTempItem(const std::string& category, int unique_id);
ItemStats* Get_itemStats_myTempItem(const std::string& category, int unique_id);
tsl::ordered_map<int, ItemStats*> Get_itemStats_myTempItemsAll();
void Remove_myTempItem_inCategory(int unique_id, const std::string& category);
void Remove_myTempItem(int unique_id);

}  // namespace qm::userData
