#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Task.h"
#include "playerdata/timer_leftTime_chargeDeathStone.h"

// The death-stone recharge dialog, opened by a press on the death-stone counter of the
// balance strip. It adds death stones on demand in two ways, each with a daily limit held on
// the backend: the free charge (a reward button worth 10 stones, once every 1800 s and 5
// times a day) and the paid charge (30 stones for 300 gems, 10 times a day). No charge passes
// the cap of 100: it adds only what is missing. The dialog keeps no state: the counters are
// the resources "CHARGELEFT_DSTONE_DAILY_AD" and "CHARGELEFT_DSTONE_DAILY_GEM", the cool-down
// is the time stamp "AD_CHARGE_STONEDEATH". The panel "window/dialog_chargeDeathstone" under
// the interface root is found and its buttons wired on first use. Main thread only.
namespace qm::Dialog_chargeStoneDeath {

// Death stones per paid charge.
inline constexpr int amount_charge_byGem = 30;
// Gems per paid charge.
inline constexpr int price_charge_byGem = 300;
// Death stones per free charge.
inline constexpr int amount_charge_byAd = 10;
// Seconds between two free charges; the free button's countdown counts the same.
inline constexpr int cooltime_ad = timer_leftTime_chargeDeathStone::kCooltimeAd;

// The dialog's panel; null when the layout lacks it.
engine::GameObject* tr();

// Opens the dialog under the waiting overlay, which goes off once every label is drawn (the
// balances arrive over the next frames).
void Show_dialog();
// Redraws the free-charge button: its label, or the countdown while the cool-down runs.
engine::Task<void> SetUI_btnAd();
// A press of a charge button, type "ad" (free) or "gem" (paid): tests the charge under the
// waiting overlay and refuses it with a toast, or pays it (the free one through the reward
// router); started, not awaited. Ignored while a charge of the dialog runs.
void Charge(std::string type);
// The payout of a charge, type "ad" (from the reward router) or "gem" (from the paid press):
// the free charge restarts its cool-down first, then lowers the day's counter and adds the
// stones up to the cap; the paid charge lowers the day's counter, takes the 300 gems and adds
// the stones. Then the dialog is redrawn. A step the backend refuses ends the payout and puts
// back what the earlier steps changed. Answers whether the stones were added.
engine::Task<bool> Charge_deathstone(std::string type);

}  // namespace qm::Dialog_chargeStoneDeath
