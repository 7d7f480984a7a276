#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Task.h"

// The sweep-ticket recharge dialog, opened from the stage map's ticket counter. It adds one
// ticket on demand in two ways, each with a daily limit held on the backend: the free charge
// (a reward button, once every 1800 s and once a day) and the paid charge (500 gems, twice a
// day). Both refuse while the player holds 5 tickets or more. The dialog keeps no state: the
// counters are the resources "CHARGELEFT_SWEEP_DAILY_AD" and "CHARGELEFT_SWEEP_DAILY_GEM", the
// cool-down is the time stamp "AD_CHARGE_SWEEP". The panel "window/dialog_chargeSweep" under
// the interface root is found and its buttons wired on first use. Main thread only.
namespace qm::Dialog_chargeSweep {

// Gems per paid charge.
inline constexpr int kPrice = 500;

// The dialog's panel; null when the layout lacks it.
engine::GameObject* tr();

// Opens the dialog and draws it (the balances arrive over the next frames).
void Show();
// Closes the dialog at once.
void Hide();
// Redraws the free-charge button (its label, or the countdown while the cool-down runs) and
// the price label; started, not awaited.
void SetUI_btns();
// The payout of a charge, type "ad" (the free charge, from the reward router) or "gem" (the
// paid charge, from its press): the free charge restarts the cool-down first and lowers its
// counter, the paid one takes the 500 gems and lowers its counter; then one ticket is added
// and the dialog redrawn. A step the backend refuses ends the payout and puts back what the
// earlier steps changed. Answers whether the ticket was added. A press of either button
// while a charge runs is ignored.
engine::Task<bool> Charge_sweep(std::string type);

}  // namespace qm::Dialog_chargeSweep
