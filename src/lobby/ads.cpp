#include "lobby/ads.h"

#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "core/tool.h"
#include "economy/Dialog_adStamp.h"
#include "economy/Dialog_chargeStoneDeath.h"
#include "economy/Dialog_chargeSweep.h"
#include "engine/Log.h"
#include "lobby/Lobby_shop.h"
#include "meta/Postbox.h"
#include "meta/Quest.h"
#include "meta/Quest_mission.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quest.h"
#include "playerdata/userData_stats.h"

namespace qm::ads {
namespace {

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t i; (i = text.find(at, from)) != std::string::npos; from = i + 1)
        parts.push_back(text.substr(from, i - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::string Piece(const std::vector<std::string>& parts, size_t i) {
    return i < parts.size() ? parts[i] : std::string();
}

// Pays a mission chest and marks it taken (the daily or the weekly one; any other period marks
// nothing), only once its grant was taken.
engine::Task<bool> PayChest(std::string period, int chest) {
    engine::Task<bool> grant = Quest_mission::Get_reward(period, chest);
    const bool paid = co_await std::move(grant);
    if (!paid) co_return false;
    if (period == "daily") userData_quest::Set_isRewarded_dailyMission(chest);
    if (period == "weekly") userData_quest::Set_isRewarded_weeklyMission(chest);
    Quest_mission::SetUI();
    co_return true;
}

// The handler of a key, started: the first form that matches wins. Nothing when the key has
// no handler.
std::optional<engine::Task<bool>> Handler(const std::string& r) {
    if (r.find("shopId4") != std::string::npos) {
        std::string step = r;
        for (size_t at; (at = step.find("shopId")) != std::string::npos;) step.erase(at, 6);
        return Lobby_shop::Get_reward_byAd(step);
    }
    if (r.find("shop_") != std::string::npos) return Lobby_shop::Get_reward_byAd(Piece(Split(r, '_'), 1));
    if (r.find("missionAd") != std::string::npos) {
        const std::vector<std::string> parts = Split(r, '_');
        return PayChest(Piece(parts, 1), tool::ToInt(Piece(parts, 2)));
    }
    tool::tshow("GET REWARD 111 : " + r);
    if (r == "AD_POSTBOX") return Postbox::Get_rewards();
    if (r == "AD_CHARGE_STONEDEATH") return Dialog_chargeStoneDeath::Charge_deathstone("ad");
    if (r == "AD_CHARGE_SWEEP") return Dialog_chargeSweep::Charge_sweep("ad");
    return std::nullopt;
}

// One payout counted: the lifetime counter, a stamp, the quests, the statistics saved.
void Count() {
    userData::count_watch_ad(userData::count_watch_ad() + 1);
    Dialog_adStamp::Increase_watchedAd_today().Detach();
    Quest::Check_adwatch();
    userData::Save_player_stats().Detach();
}

}  // namespace

void Pre() {
    tool::tshow("ADS PRE");
    isPlaying_ad = false;
}

engine::Task<bool> Show_rewarded(std::string r) {
    tool::tshow("GET REWARD DIRECTLY : " + r);
    bool paid = true;
    try {
        std::optional<engine::Task<bool>> handler = Handler(r);
        if (handler) paid = co_await std::move(*handler);
    } catch (const std::exception& e) {
        // Also a failure inside one of the handler's own steps: it reaches here when awaited.
        engine::LogError("ads: the reward " + r + " was not paid: " + e.what());
        co_return false;
    }
    if (!paid) {
        tool::tshow("REWARD " + r + " NOT PAID; NOT COUNTED");
        co_return false;
    }
    Count();
    co_return true;
}

}  // namespace qm::ads
