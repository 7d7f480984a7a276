#pragma once

#include "engine/GameObject.h"
#include "engine/Task.h"

// The advertisement-stamp card: a loyalty card of 20 slots. Every payout of a reward button
// stamps one slot, at most five a day; the 20th stamp pays 2000 gems at once and empties the
// card. The card opens after each new stamp unless the player switched that off in the
// settings. The counters live in the player statistics ("AD_STAMP", "WATCHED_AD_TODAY"), the
// switch in the device settings. The panel "window/dialog_adStamp" under the interface root
// is found and its close buttons wired on first use. Main thread only.
namespace qm::Dialog_adStamp {

// The card's panel; null when the layout lacks it.
engine::GameObject* tr();

// One stamp for a reward-button payout, within the day's limit and the card's size: counts
// it, starts the save of the player statistics, pays a full card and empties it once its gems
// were taken, and opens the card when the switch is on. A card left full by a refused payment
// is paid first, under the same request id, so its gems arrive once. Adds nothing once today's
// five are earned or the card is full. Ends when the card's payment has been answered.
engine::Task<void> Increase_watchedAd_today();
// The day's roll-over: forgets today's stamp count (the removal is saved with the next save
// of the player statistics); the stamps on the card stay.
void Init_daily();
// Opens the card over whatever is shown and draws it; inside a battle the game slows down
// to the "speedslow" preset until the card closes.
void Show();
// Closes the card; inside a battle whose waves run, with the settings window closed, the
// speed chosen before comes back.
void Hide();

}  // namespace qm::Dialog_adStamp
