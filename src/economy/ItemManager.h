#pragma once

#include <map>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "playerdata/userData.h"

namespace qm {

// Bonus totals of one source: increase type ("rate" or "amount") -> stat key -> total, each
// in the order first met. An entry exists once a bonus for it was met, even with total 0.
using BonusSums = tsl::ordered_map<std::string, tsl::ordered_map<std::string, float>>;

}  // namespace qm

// The battle stats of the deck: the five units of the current deck and the selected life
// tower, each owned record with its magic stones, level, grade, parts, artifacts and
// research applied. Rebuilt at every battle start (and by the base camp's unit view); placed
// units and the life tower take their base stats from it by unit id.
namespace qm::ItemManager {

inline std::map<int, userData::ItemStats> unit_base_stats;  // unit id -> assembled stats
inline const engine::StartValues startValues{unit_base_stats};

// The increase types in the order they are applied.
inline const std::vector<std::string> calculate_types = {"rate", "amount"};
// The stat keys that level, grade, part, artifact and research bonuses may raise, in order.
inline const std::vector<std::string> upgrade_keys = {"hp",
                                                      "atk",
                                                      "range",
                                                      "cool_atk",
                                                      "move_speed",
                                                      "critical_rate",
                                                      "bullet_speed",
                                                      "enemy_slow_chance",
                                                      "enemy_slow_amount",
                                                      "stun",
                                                      "produce_life",
                                                      "produce_gem",
                                                      "bullet_count"};
// The research keys whose level is added as an amount.
inline const std::vector<std::string> research_keys = {"hp", "atk", "critical_rate", "produce_life", "range"};

// Rebuilds unit_base_stats for the current unit deck and the selected life tower. A deck
// entry whose record or keys are missing is logged and left without bonuses.
void Set_Stats();
// The assembled record of a unit id (the stored one, not a copy); an id the last Set_Stats
// did not assemble is a lookup error (std::out_of_range).
const userData::ItemStats& get_base_stats(int unit_id);
// The saved record of a unit or life tower (by its sheet type); it must be owned
// (std::out_of_range otherwise).
const userData::ItemStats& get_default_stats(int unit_id);
// Applies the magic-stone totals to the assembled record of a unit id (any key it holds).
void AddStats_magicstones(int unit_id);
// Whether an item's target text names the unit: "all", or the unit id as one whole number of
// the comma-separated list (so 1 does not match 10).
bool isTargetText(const std::string& targets, int unit_id);

}  // namespace qm::ItemManager
