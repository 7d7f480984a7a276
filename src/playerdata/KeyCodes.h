#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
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

// One direction of a table, for lookups while a JSON text is written or rewritten.
class Table {
  public:
    explicit Table(const Pairs& pairs);
    // The other side of `text`, or `text` itself when no pair has it.
    std::string_view Map(std::string_view text) const;
    // `raw` with every quoted text that a pair has replaced by the pair's other side.
    std::string Replace(std::string_view raw) const;

  private:
    std::unordered_map<std::string_view, std::string_view> map_;
};

}  // namespace qm::KeyCodes
