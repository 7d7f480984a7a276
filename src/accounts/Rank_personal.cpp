/*
 * Keeps the player's own leaderboard rows in memory and in the key-value store. A sync starts the
 * score posts, refills the cache board by board and then writes it out. Loading goes through the
 * shared cache steps, which fall back on that same sync when the stored copy is absent or
 * incomplete. The score rule here also serves the posts made after a rename.
 */
#include "accounts/Rank_personal.h"

#include <optional>
#include <utility>

#include "accounts/Rank.h"
#include "accounts/Rank_cache.h"
#include "core/Value.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "playerdata/userData.h"

namespace qm::Rank_personal {
namespace {

using Cache = tsl::ordered_map<std::string, leaderboard_row>;

Value ToValue(const Cache& cache) {
    Dict boards;
    for (const auto& [board, row] : cache) boards[board] = Rank::RowToValue(row);
    return Value(std::move(boards));
}

std::optional<Cache> FromValue(const Value& stored) {
    if (!stored.is(Value::Kind::Record)) return std::nullopt;
    Cache cache;
    for (const auto& [board, record] : stored.AsDict()) {
        std::optional<leaderboard_row> row = Rank::RowFromValue(record);
        // One bad record discards the whole cache, so the load fetches every board afresh instead
        // of keeping a part.
        if (!row) return std::nullopt;
        cache[board] = std::move(*row);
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
    auto load = Rank::LoadCache(std::string(kStoreKey), "RANK PERSONAL", data, FromValue, Sync_data);
    co_await std::move(load);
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
    auto fetch = Rank::FetchBoards(data, GetData_fromZavod);
    co_await std::move(fetch);
}

engine::Task<void> GetData_fromZavod(std::string type) {
    auto read = zavod_rank::GetRank_personal(type);
    leaderboard_row row = co_await std::move(read);
    // The board enters the cache only once its answer is in. A Save before that stores fewer
    // boards, which the next Load takes as incomplete and syncs again.
    data[type] = std::move(row);
}

engine::Task<void> Post_scoresAll() {
    // Started, not awaited: each post runs on by itself.
    for (const std::string& board : Rank::rank_names) Post_score(board).Detach();
    co_return;
}

engine::Task<void> Post_score(std::string type) {
    // During a sync the other boards end here without a request; Sync_afterRename posts them
    // directly, past this test.
    if (type != "map_general") co_return;
    auto post = zavod_rank::Post(type, Score_of(type), getExtraData(type));
    co_await std::move(post);
}

int Score_of(const std::string& type) {
    if (type == "map_infinite") return StatOr(type, 0);
    // Stage ids count from 0, so the fallback -1 gives 0 when nothing is cleared, and a stored id
    // of 4 gives 5.
    return StatOr(type, -1) + 1;
}

std::string getExtraData(const std::string& /*type*/) {
    return "";
}

}  // namespace qm::Rank_personal
