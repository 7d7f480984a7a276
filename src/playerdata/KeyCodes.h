#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The replacement under both key-code tables of the cloud payload: every JSON string whose
// whole text (between its quotation marks) equals one side of a pair becomes the other side.
// Matching whole quoted texts means "type" never matches inside "stat_type" and the order of
// the pairs does not matter; values equal to a key are replaced as well as member names.
namespace qm::KeyCodes {

using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;

// The pairs with their two sides swapped.
Pairs Inverse(const Pairs& pairs);
// `raw` with every quoted text equal to a pair's first side replaced by its second side.
std::string Replace(std::string_view raw, const Pairs& pairs);

}  // namespace qm::KeyCodes
