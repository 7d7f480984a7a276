#pragma once

#include <vector>

#include <tsl/ordered_map.h>

#include "playerdata/userData.h"

// The starting content of a new player: the starting decks, units and life towers. The
// player data loader uses it only when a save group is missing, so a player with saved decks
// or items never receives it again. Every call builds new lists and records.
namespace qm::userData_default {

// Unit decks 0, 1 and 2, each the slots 10, 0, 6, 7, 8.
tsl::ordered_map<int, std::vector<int>> get_new_decks_unit();
// Artifact and totem decks 0, 1 and 2, each five empty slots (-1).
tsl::ordered_map<int, std::vector<int>> get_new_decks_artifact();
tsl::ordered_map<int, std::vector<int>> get_new_decks_totem();
// Units 0, 6, 7, 10 and 8, each a new grade-0 unit record with rolled stats.
tsl::ordered_map<int, userData::ItemStats> get_new_myTowers();
// Life tower 100 (100, 101 and 102 with the build flag isCheat), built with the unit builder,
// so the records have the unit form: "type" "unit" and five empty part slots.
tsl::ordered_map<int, userData::ItemStats> get_new_myLifeTowers();

}  // namespace qm::userData_default
