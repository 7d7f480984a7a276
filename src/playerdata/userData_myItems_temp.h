#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "playerdata/userData.h"

// The pending items (userData::data_myItems_temp): items a reward granted that the player has
// not taken yet, every category keyed by unique id. Lists come in store order (insertion
// order). Saves nothing: the caller saves the group with userData::Save_myItems_temp.
namespace qm::userData_myItems_temp {

// Stores a copy of stats under unique_id in the category (made when missing), replacing an
// entry already there.
void Add(const std::string& category, int unique_id, const userData::ItemStats& stats);
// Every category key, empty categories included.
std::vector<std::string> Get_categories_inMyItemsTemp();
// The unique ids of one category; empty when it is missing.
std::vector<int> Get_uniqueIds_inMyItemsTemp(const std::string& key);
// "grade_id", "level_id" or "id" of a pending item; -1 when category, item or key is missing.
int Get_gradeId_myTempItem(const std::string& category, int unique_id);
int Get_levelId_myTempItem(const std::string& category, int unique_id);
int Get_itemId_myTempItem(const std::string& category, int unique_id);
// The stored record itself (changes reach the store); null when missing.
userData::ItemStats* Get_itemStats_myTempItem(const std::string& category, int unique_id);
// Unique id -> stored record over every non-empty category, categories in store order; the
// pointers are valid until the pending store next changes.
tsl::ordered_map<int, userData::ItemStats*> Get_itemStats_myTempItemsAll();
// Removes the item from the category when there; an empty category means the first category,
// in store order, that holds the id (nothing happens when none does).
void Remove_myTempItem_inCategory(int unique_id, const std::string& category);
// Remove_myTempItem_inCategory with an empty category.
void Remove_myTempItem(int unique_id);

}  // namespace qm::userData_myItems_temp
