/*
 * Holds the top rows of each board in memory, refills them from the backend and stores them as
 * nested values, board over rank over record. A load hands the parser and the sync to the shared
 * cache steps. A sync clears the memory copy, reads the boards one after another and saves last,
 * so it leaves the stored copy alone until the final board has answered.
 */
#include "accounts/Rank_total.h"

#include <optional>
#include <utility>

#include "accounts/Rank.h"
#include "accounts/Rank_cache.h"
#include "core/Value.h"
#include "core/prefs.h"
#include "core/tool.h"

namespace qm::Rank_total {
namespace {

using Cache = tsl::ordered_map<std::string, leaderboard_top>;

Value ToValue(const Cache& cache) {
    Dict boards;
    for (const auto& [board, top] : cache) {
        IntDict ranks;
        for (const auto& [rank, row] : top) ranks[rank] = Rank::RowToValue(row);
        boards[board] = Value(std::move(ranks));
    }
    return Value(std::move(boards));
}

// The cache of a stored value; nothing when the value does not have the cache's shape.
std::optional<Cache> FromValue(const Value& stored) {
    if (!stored.is(Value::Kind::Record)) return std::nullopt;
    Cache cache;
    for (const auto& [board, ranks] : stored.AsDict()) {
        if (!ranks.is(Value::Kind::IdMap)) return std::nullopt;
        // Creates the entry before its rows are read, so a board with an empty list still counts.
        // Without it the load would find fewer boards than expected and sync again.
        leaderboard_top& top = cache[board];
        for (const auto& [rank, record] : ranks.AsIntDict()) {
            std::optional<leaderboard_row> row = Rank::RowFromValue(record);
            if (!row) return std::nullopt;
            top[rank] = std::move(*row);
        }
    }
    return cache;
}

}  // namespace

engine::Task<void> Load() {
    auto load = Rank::LoadCache(std::string(kStoreKey), "RANK TOTAL", data, FromValue, Sync_data);
    co_await std::move(load);
}

void Save() {
    prefs::Set_data(kStoreKey, kTag, ToValue(data));
}

engine::Task<void> Sync_data() {
    auto fetch = GetDatasAll_fromZavod();
    co_await std::move(fetch);
    Save();
}

engine::Task<void> GetDatasAll_fromZavod() {
    auto fetch = Rank::FetchBoards(data, GetData_fromZavod);
    co_await std::move(fetch);
}

engine::Task<void> GetData_fromZavod(std::string type) {
    auto read = zavod_rank::GetRank_total(type, maxCount);
    leaderboard_top top = co_await std::move(read);
    data[type] = std::move(top);
}

}  // namespace qm::Rank_total
