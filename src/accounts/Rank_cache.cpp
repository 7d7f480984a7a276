/*
 * Converts leaderboard records between rows and stored values for the top-list and own-record
 * caches.
 */
#include "accounts/Rank_cache.h"

namespace qm::Rank {

Value RowToValue(const leaderboard_row& row) {
    Dict record;
    for (const auto& [k, v] : row) record[k] = Value(v);
    return Value(std::move(record));
}

std::optional<leaderboard_row> RowFromValue(const Value& stored) {
    if (!stored.is(Value::Kind::Record)) return std::nullopt;
    leaderboard_row row;
    for (const auto& [k, v] : stored.AsDict()) {
        if (!v.is(Value::Kind::String)) return std::nullopt;
        row[k] = v.AsString();
    }
    // An empty record comes back as an empty row, not as nothing, so it does not make the caller
    // reject its cache.
    return row;
}

}  // namespace qm::Rank
