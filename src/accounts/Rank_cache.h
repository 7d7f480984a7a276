#pragma once

#include <optional>
#include <string>
#include <utility>

#include "accounts/Rank.h"
#include "accounts/zavod_rank.h"
#include "core/Value.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "engine/Task.h"

// The steps both leaderboard caches share: the load (the stored copy when it can be read, an
// unreadable one counting as absent; a fresh sync when there is none; a sync with a new
// retrieve stamp when the stored copy lacks boards), the read of every board, and the stored
// form of one leaderboard record.
namespace qm::Rank {

// A record as a stored value: a record of its cells as strings.
Value RowToValue(const leaderboard_row& row);
// The record of a stored value; nothing when it is not a record whose cells are all strings.
std::optional<leaderboard_row> RowFromValue(const Value& stored);

// Clears `data`, then runs `fetchOne(board)` for every board in order, one request at a time.
template <class Cache, class FetchOne>
engine::Task<void> FetchBoards(Cache& data, FetchOne fetchOne) {
    data.clear();
    for (const std::string& board : rank_names) {
        auto read = fetchOne(board);
        co_await std::move(read);
    }
}

template <class Cache, class FromValue, class Sync>
engine::Task<void> LoadCache(std::string storeKey, std::string logName, Cache& data, FromValue fromValue,
                             Sync sync) {
    std::optional<Cache> cache;
    try {
        if (auto stored = prefs::Get_data(storeKey)) cache = fromValue(*stored);
    } catch (const prefs::ReadError& e) {
        tool::tshow(logName + " : STORED CACHE UNREADABLE : " + e.what());
    }
    if (!cache) {
        auto fresh = sync();
        co_await std::move(fresh);
        co_return;
    }
    data = std::move(*cache);
    if (data.size() < rank_names.size()) {
        data.clear();
        auto fresh = sync();
        co_await std::move(fresh);
        auto stamp = Stamp_retrieve();
        co_await std::move(stamp);
    }
}

}  // namespace qm::Rank
