#include "accounts/Rank.h"

#include <stdexcept>
#include <utility>

#include "accounts/Rank_personal.h"
#include "accounts/Rank_total.h"
#include "accounts/zavod_rank.h"
#include "backend/zavod.h"
#include "core/DateTime.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"

namespace qm::Rank {
namespace {

constexpr const char* kStamp = "rank_last_retrieve";
// The six counter posts, in the order the cloud upload runs them.
constexpr engine::Task<void> (*kCounterPosts[])() = {zavod_rank::Post_sink_gem, zavod_rank::Post_sink_diamond,
                                                     zavod_rank::Post_watch_ad, zavod_rank::Post_purchase,
                                                     zavod_rank::Post_battle,   zavod_rank::Post_openbox};

// Clears isSyncing however the refresh ends (also when its step is stopped).
struct SyncingFlag {
    SyncingFlag() { isSyncing = true; }
    ~SyncingFlag() { isSyncing = false; }
    SyncingFlag(const SyncingFlag&) = delete;
    SyncingFlag& operator=(const SyncingFlag&) = delete;
};

}  // namespace

engine::Task<void> SyncData() {
    if (isSyncing) co_return;
    {
        SyncingFlag flag;
        auto total = Rank_total::Sync_data();
        co_await std::move(total);
        auto personal = Rank_personal::Sync_data();
        co_await std::move(personal);
    }
    auto stamp = Stamp_retrieve();
    co_await std::move(stamp);
}

void Save() {
    Rank_total::Save();
    Rank_personal::Save();
}

void Load() {
    Rank_total::Load().Detach();
    Rank_personal::Load().Detach();
}

bool isData_total() {
    return Rank_total::data.contains(selected_rank_type);
}

bool isData_personal() {
    return Rank_personal::data.contains(selected_rank_type);
}

engine::Task<bool> isRefreshDue() {
    auto due = TimeManager_stamp::isFinish(kStamp, cooltime);
    co_return co_await std::move(due);
}

engine::Task<void> Stamp_retrieve() {
    auto check = TimeManager_stamp::Check(kStamp, 0);
    co_await std::move(check);
}

engine::Task<void> Sync_afterRename() {
    // Every board the player has a score on, under the name now in the session; the removal
    // before the rename cleared their posted scores, so each positive score goes out again.
    for (const std::string& board : rank_names) {
        auto post =
            zavod_rank::Post(board, Rank_personal::Score_of(board), Rank_personal::getExtraData(board));
        co_await std::move(post);
    }
    for (auto counterPost : kCounterPosts) {
        auto post = counterPost();
        co_await std::move(post);
    }
    auto calls = zavod_rank::Post("zavod_call", zavod::CallCount(), "");
    co_await std::move(calls);

    auto total = Rank_total::GetDatasAll_fromZavod();
    co_await std::move(total);
    auto personal = Rank_personal::GetDatasAll_fromZavod();
    co_await std::move(personal);
    Save();
}

}  // namespace qm::Rank
