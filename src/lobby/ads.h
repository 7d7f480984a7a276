#pragma once

#include <string>

#include "engine/Statics.h"
#include "engine/Task.h"

// The reward router: every reward button of the game ends in Show_rewarded with its reward
// key and is paid at once, without an advertisement. The router checks nothing (each caller
// tested its button's conditions first); it runs the handler the key selects, then counts
// the payout once the handler has paid. Stateless between payouts; the one flag below only
// says whether an advertisement is on screen, which this build never shows.
namespace qm::ads {

// True while an advertisement plays; cleared by Pre and set by nothing in this build.
inline bool isPlaying_ad = false;
inline const engine::StartValues startValues{isPlaying_ad};

// Start-up step after sign-in, just before the scene is prepared: writes the debug line
// "ADS PRE" and clears isPlaying_ad. Adds no advertisement component.
void Pre();

// Pays the reward button of key `r` ("shopId4_" + step, "shop_" + shop id, "missionAd_" +
// period + "_" + chest, "AD_POSTBOX", "AD_CHARGE_STONEDEATH", "AD_CHARGE_SWEEP") and counts
// the payout: one more "COUNT_WATCH_AD", one advertisement stamp, the quests that count reward
// buttons, and the player statistics saved (not awaited). A handler's payout is counted once
// it has paid; one that refused or failed (also inside its own steps) is not counted, and a
// mission chest is marked taken only once its grant was taken. A key of no known form pays
// nothing and is counted at once. Answers whether it paid; callers that guard their button
// await it, the others may drop the step.
engine::Task<bool> Show_rewarded(std::string r);

}  // namespace qm::ads
