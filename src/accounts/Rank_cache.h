#pragma once

#include <optional>
#include <string>
#include <utility>

#include "accounts/Rank.h"
#include "core/Value.h"
#include "core/tool.h"
#include "engine/Task.h"
#include "core/prefs.h"

// The load step both leaderboard caches share: the stored copy when it can be read (an
// unreadable one counts as absent), a fresh sync when there is none, and a sync with a new
// retrieve stamp when the stored copy lacks boards.
namespace qm::Rank {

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
