#include "accounts/Rank_personal.h"

#include <optional>
#include <utility>

#include "accounts/Rank.h"
#include "core/Value.h"
#include "core/tool.h"
#include "playerdata/prefs.h"
#include "playerdata/userData.h"

namespace qm::Rank_personal {
namespace {

using Cache = tsl::ordered_map<std::string, leaderboard_row>;

Value ToValue(const Cache& cache) {
    Dict boards;
    for (const auto& [board, row] : cache) {
        Dict record;
        for (const auto& [k, v] : row) record[k] = Value(v);
        boards[board] = Value(std::move(record));
    }
    return Value(std::move(boards));
}

std::optional<Cache> FromValue(const Value& stored) {
    if (!stored.is(Value::Kind::Record)) return std::nullopt;
    Cache cache;
    for (const auto& [board, record] : stored.AsDict()) {
        if (!record.is(Value::Kind::Record)) return std::nullopt;
        leaderboard_row& row = cache[board];
        for (const auto& [k, v] : record.AsDict()) {
            if (!v.is(Value::Kind::String)) return std::nullopt;
            row[k] = v.AsString();
        }
    }
    return cache;
}

// A player statistic read by its exact key, `fallback` when the record lacks it.
int StatOr(const std::string& key, int fallback) {
    auto it = userData::data_player_stats.find(key);
    return it == userData::data_player_stats.end() ? fallback : it->second;
}

}  // namespace

engine::Task<void> Load() {
    std::optional<Cache> cache;
    try {
        if (auto stored = prefs::Get_data(kStoreKey)) cache = FromValue(*stored);
    } catch (const prefs::ReadError& e) {
        tool::tshow(std::string("RANK PERSONAL : STORED CACHE UNREADABLE : ") + e.what());
    }
    if (!cache) {
        auto sync = Sync_data();
        co_await std::move(sync);
        co_return;
    }
    data = std::move(*cache);
    if (data.size() < Rank::rank_names.size()) {
        data.clear();
        auto sync = Sync_data();
        co_await std::move(sync);
        auto stamp = Rank::Stamp_retrieve();
        co_await std::move(stamp);
    }
}

void Save() {
    prefs::Set_data(kStoreKey, kTag, ToValue(data));
}

engine::Task<void> Sync_data() {
    // The posts go out first; the reads do not wait for their answers.
    auto posts = Post_scoresAll();
    co_await std::move(posts);
    auto fetch = GetDatasAll_fromZavod();
    co_await std::move(fetch);
    Save();
}

engine::Task<void> GetDatasAll_fromZavod() {
    data.clear();
    for (const std::string& board : Rank::rank_names) {
        auto read = GetData_fromZavod(board);
        co_await std::move(read);
    }
}

engine::Task<void> GetData_fromZavod(std::string type) {
    auto read = zavod_rank::GetRank_personal(type);
    leaderboard_row row = co_await std::move(read);
    data[type] = std::move(row);
}

engine::Task<void> Post_scoresAll() {
    // Started, not awaited: each post runs on by itself.
    for (const std::string& board : Rank::rank_names) Post_score(board).Detach();
    co_return;
}

engine::Task<void> Post_score(std::string type) {
    if (type != "map_general") co_return;
    auto post = zavod_rank::Post(type, Score_of(type), getExtraData(type));
    co_await std::move(post);
}

int Score_of(const std::string& type) {
    if (type == "map_infinite") return StatOr(type, 0);
    return StatOr(type, -1) + 1;
}

std::string getExtraData(const std::string& /*type*/) {
    return "";
}

}  // namespace qm::Rank_personal
