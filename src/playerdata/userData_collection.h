#pragma once

#include <string>

#include "playerdata/userData.h"

// The collection book's record (userData::data_collection): category -> item id -> 1 while
// the entry is collected and its reward not taken, 0 once the reward is taken; a missing entry
// is not collected. The book lives in memory and starts empty at every start: nothing calls
// Load or Save, which keep the record under "data_collection" in the key-value store.
namespace qm::userData_collection {

// Marks the item collected (1), making the category when missing.
void Add(const std::string& category_name, int id);
// Marks the item's reward taken (0), making category and entry when missing.
void Set_rewarded(const std::string& category_name, int id);
// Whether the entry exists, whatever its value.
bool isCompleted(const std::string& category_name, int id);
// Whether the entry exists and is 0 or less.
bool isRewarded(const std::string& category_name, int id);
// The record itself.
tsl::ordered_map<std::string, tsl::ordered_map<int, int>>& data();
// Replaces the record with the stored one when the store holds it; a stored value that cannot
// be read is logged and the record is left as it is.
void Load();
// Writes the record under "data_collection" (tag "dic_string_dic_int_int"); a failed write is
// logged.
void Save();

}  // namespace qm::userData_collection
