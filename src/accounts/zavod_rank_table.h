#pragma once

#include <string>

#include <tsl/ordered_map.h>

// The backend table code of each leaderboard the game knows, by build flavour. The test and
// partner builds know eleven boards; the live build five more ("source_…"), which nothing
// posts to but which a record removal clears too. The order of the codes is the order in
// which records are removed.
namespace qm::zavod_rank_table {

enum class Flavour { Test, Partner, Live };

// The running build's flavour, decided at every call: test while the build flag isLive is
// off, partner when it is on and the application identifier contains "tessaly", live
// otherwise.
Flavour flavour();

// Board key -> table code of the given flavour, in table order.
const tsl::ordered_map<std::string, std::string>& codes(Flavour flavour);
// Board key -> table code of the running flavour, in table order.
const tsl::ordered_map<std::string, std::string>& codes();

}  // namespace qm::zavod_rank_table
