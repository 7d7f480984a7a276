#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "playerdata/KeyCodes.h"

// The two-letter codes that shorten the owned-item records in their cloud text and local
// cache file. Stored data: the codes never change.
namespace qm::zavod_data_convert_myItems {

// Record key -> code, in the table's order; KEYS_LOAD is the same pairs read the other way.
extern const std::vector<std::pair<std::string_view, std::string_view>> KEYS_SAVE;
extern const std::vector<std::pair<std::string_view, std::string_view>> KEYS_LOAD;

// The save direction as a lookup table, for writers that apply the codes as they write.
const KeyCodes::Table& SaveTable();
// The JSON with every quoted text equal to a record key replaced by its quoted code.
std::string Chg_toSave(std::string_view raw);
// The JSON with every quoted text equal to a code replaced by its quoted record key.
std::string Chg_toLoad(std::string_view raw);

}  // namespace qm::zavod_data_convert_myItems
