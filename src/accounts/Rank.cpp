#include "accounts/Rank.h"

#include <stdexcept>
#include <utility>

#include "accounts/Rank_personal.h"
#include "accounts/Rank_total.h"
#include "accounts/zavod.h"
#include "accounts/zavod_rank.h"
#include "core/DateTime.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "playerdata/userData.h"

namespace qm::Rank {
namespace {

constexpr const char* kStamp = "rank_last_retrieve";
// How far back a missing or unreadable stamp counts: every cool-down up to it is over.
constexpr int64_t kMissingStampAgeMs = int64_t{100} * 3600 * 1000;

engine::Task<DateTime> TrustedNow() {
    if (!states::time) throw std::logic_error("the trusted clock has not been made yet");
    auto now = states::time->getNow();
    co_return co_await std::move(now);
}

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
    auto read = TrustedNow();
    const DateTime now = co_await std::move(read);
    DateTime stamp{now.ms - kMissingStampAgeMs};
    if (auto it = userData::data_timeStamps.find(kStamp); it != userData::data_timeStamps.end()) {
        try {
            stamp = tool::StrTimeToDateTime(it->second);
        } catch (const std::invalid_argument&) {
            tool::tshow(std::string("RANK : UNREADABLE STAMP ") + kStamp);
        }
    }
    co_return now.ms - stamp.ms >= int64_t{cooltime} * 1000;
}

engine::Task<void> Stamp_retrieve() {
    auto read = TrustedNow();
    const DateTime now = co_await std::move(read);
    userData::data_timeStamps[kStamp] = tool::DateTimeToStr(now);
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
