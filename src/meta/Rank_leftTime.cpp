/*
 * Repeats one turn for as long as the component lives: Check refreshes the leaderboard if that is
 * due, then RefreshUI writes the caption. StartCheck awaits the whole check before it waits 0.2 s
 * of real time, so a slow check stretches the interval instead of overlapping the next one.
 */
#include "meta/Rank_leftTime.h"

#include <exception>
#include <string>
#include <utility>

#include "accounts/Rank.h"
#include "engine/Log.h"
#include "meta/Rank_window.h"
#include "playerdata/TimeManager_stamp.h"

namespace qm {

void Rank_leftTime::Init() {
    isRunning = true;
    isChecking = false;
    StartRoutine(StartCheck());
}

engine::Task<void> Rank_leftTime::StartCheck() {
    while (isRunning) {
        if (!isChecking) {
            isChecking = true;
            try {
                auto check = Check();
                co_await std::move(check);
            } catch (const std::exception& e) {
                engine::LogError(std::string("Rank_leftTime. StartCheck. Error: ") + e.what());
            }
            isChecking = false;
        }
        co_await engine::wait_real(0.2);
    }
}

engine::Task<void> Rank_leftTime::Check() {
    auto due = Rank::isRefreshDue();
    if (co_await std::move(due)) {
        // The refresh runs on by itself, but the new stamp is awaited: the next turn then finds
        // the cool-down running and starts no second refresh.
        Rank::SyncData().Detach();
        auto stamp = Rank::Stamp_retrieve();
        co_await std::move(stamp);
    }
    auto refresh = RefreshUI();
    co_await std::move(refresh);
}

engine::Task<void> Rank_leftTime::RefreshUI() {
    auto left = TimeManager_stamp::strLeftTime("rank_last_retrieve", Rank::cooltime);
    const std::string text = co_await std::move(left);
    Rank::SetUI_leftTime(text);
}

void Rank_leftTime::OnDestroy() {
    isRunning = false;
}

}  // namespace qm
