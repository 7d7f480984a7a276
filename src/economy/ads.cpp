/*
 * Pays the reward that a text key selects, then counts it as a watched advertisement.
 * Show_rewarded hands the key to Pay, which picks a shop, mission, postbox or charge handler from
 * its text. The watch count, stamp and quest check follow only if Pay returns without an
 * exception, and the stats are saved last so that they include the new count. Several handlers are
 * detached tasks and may still be running by then.
 */
#include "economy/ads.h"

#include <exception>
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

// Keeps empty pieces, so n separators give n + 1 parts: "a__b" becomes "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t i; (i = text.find(at, from)) != std::string::npos; from = i + 1)
        parts.push_back(text.substr(from, i - from));
    parts.push_back(text.substr(from));
    return parts;
}

// A key with too few parts yields an empty text here instead of an out-of-range read.
std::string Piece(const std::vector<std::string>& parts, size_t i) {
    return i < parts.size() ? parts[i] : std::string();
}

// Runs the handler the key selects; the first form that matches wins.
void Pay(const std::string& r) {
    // Tested before "shop_", so a key holding both texts lands here. Every "shopId" is cut out and
    // the rest is passed on: "shopId4_2" becomes "4_2".
    if (r.find("shopId4") != std::string::npos) {
        std::string step = r;
        for (size_t at; (at = step.find("shopId")) != std::string::npos;) step.erase(at, 6);
        Lobby_shop::Get_reward_byAd(step).Detach();
    } else if (r.find("shop_") != std::string::npos) {
        Lobby_shop::Get_reward_byAd(Piece(Split(r, '_'), 1)).Detach();
    } else if (r.find("missionAd") != std::string::npos) {
        // "missionAd_daily_2" gives the period "daily" and chest 2; the chest is marked as
        // rewarded before its reward is requested.
        const std::vector<std::string> parts = Split(r, '_');
        const std::string period = Piece(parts, 1);
        const int chest = tool::ToInt(Piece(parts, 2));
        if (period == "daily") userData_quest::Set_isRewarded_dailyMission(chest);
        if (period == "weekly") userData_quest::Set_isRewarded_weeklyMission(chest);
        Quest_mission::Get_reward(period, chest);
    } else {
        tool::tshow("GET REWARD 111 : " + r);
        if (r == "AD_POSTBOX") {
            Postbox::Get_rewards().Detach();
        } else if (r == "AD_CHARGE_STONEDEATH") {
            Dialog_chargeStoneDeath::Charge_deathstone("ad").Detach();
        } else if (r == "AD_CHARGE_SWEEP") {
            Dialog_chargeSweep::Charge_sweep("ad").Detach();
        }
    }
}

}  // namespace

void Pre() {
    tool::tshow("ADS PRE");
    isPlaying_ad = false;
}

void Show_rewarded(const std::string& r) {
    tool::tshow("GET REWARD DIRECTLY : " + r);
    try {
        Pay(r);
    } catch (const std::exception& e) {
        engine::LogError("ads: the reward " + r + " was not paid: " + e.what());
        return;
    }
    userData::count_watch_ad(userData::count_watch_ad() + 1);
    Dialog_adStamp::Increase_watchedAd_today();
    Quest::Check_adwatch();
    userData::Save_player_stats().Detach();
}

}  // namespace qm::ads
