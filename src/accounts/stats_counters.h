#pragma once

#include <string>

// The counters of the player statistics that the accounts code reads and raises (currency
// gained and spent, battles, boxes, the leaderboard counters), with the statistics' case
// rule: a key written first in lower case ("source_gem") moves to its capital form
// ("SOURCE_GEM") at its next read or write, and readers find it in either form.
namespace qm::stats_counters {

// The counter's value (0 when neither form is there); a lower-case entry moves to capitals.
int Get(const std::string& key);
// Writes the counter: a new key in the case passed, an existing one in capitals.
void Set(const std::string& key, int value);
// Adds `amount` to the counter.
void Add(const std::string& key, int amount);

}  // namespace qm::stats_counters
