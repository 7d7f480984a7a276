#pragma once

#include <map>

#include "playerdata/userData.h"

// The battle stats of the deck: the five units of the current deck and the selected life
// tower, each unit's owned record with its level, grade, parts, artifacts, magic stones and
// research applied. Rebuilt at every battle start; the battle reads it by unit id.
namespace qm::ItemManager {

inline std::map<int, userData::ItemStats> unit_base_stats;  // unit id -> assembled stats

// Rebuilds unit_base_stats for the current deck and life tower.
void Set_Stats();
// The assembled stats of a unit id; a missing id is a lookup error (std::out_of_range).
const userData::ItemStats& get_base_stats(int unit_id);

}  // namespace qm::ItemManager
