/*
 * Reads and writes integer counters in the shared player statistics map, moving lower-case keys to
 * capitals as it meets them. Changes are made in the map only; nothing here saves it.
 */
#include "accounts/stats_counters.h"

#include <cctype>

#include "playerdata/userData.h"

namespace qm::stats_counters {
namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The capital form wins when both forms are present. Reading can change the map: a lower-case
// entry is erased and added again, so do not call this while iterating over the statistics.
int Get(const std::string& key) {
    auto& stats = userData::data_player_stats;
    const std::string upper = Upper(key);
    if (auto it = stats.find(upper); it != stats.end()) return it->second;
    const std::string lower = Lower(key);
    auto it = stats.find(lower);
    if (it == stats.end()) return 0;
    const int value = it->second;
    stats.erase(it);
    stats[upper] = value;
    return value;
}

void Set(const std::string& key, int value) {
    auto& stats = userData::data_player_stats;
    const std::string upper = Upper(key);
    const std::string lower = Lower(key);
    if (auto it = stats.find(upper); it != stats.end()) {
        it.value() = value;
    } else if (auto low = stats.find(lower); low != stats.end()) {
        stats.erase(low);
        stats[upper] = value;
    } else {
        stats[key] = value;
    }
}

// With no entry, adding 5 to "source_gem" stores it in lower case; adding 3 more makes Get move it
// to "SOURCE_GEM", where Set then writes 8.
void Add(const std::string& key, int amount) {
    Set(key, Get(key) + amount);
}

}  // namespace qm::stats_counters
