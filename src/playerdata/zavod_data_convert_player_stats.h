#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The two-letter codes that shorten the player statistics in their cloud text and local
// cache file. Separate from the item codes: "ST", "PC" and "BS" mean other keys here.
namespace qm::zavod_data_convert_player_stats {

// Statistic key -> code, in the table's order; KEYS_LOAD is the same pairs read the other way.
extern const std::vector<std::pair<std::string_view, std::string_view>> KEYS_SAVE;
extern const std::vector<std::pair<std::string_view, std::string_view>> KEYS_LOAD;

// The JSON with every quoted text equal to a statistic key replaced by its quoted code.
std::string Chg_toSave(std::string_view raw);
// The JSON with every quoted text equal to a code replaced by its quoted statistic key.
std::string Chg_toLoad(std::string_view raw);

}  // namespace qm::zavod_data_convert_player_stats
