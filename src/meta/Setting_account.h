#pragma once

#include "engine/GameObject.h"
#include "engine/Task.h"

// The account block of the settings window (content "account"): how the player is signed
// in, the join date, the privacy page, and the ways on: a guest signs in with Google or
// Apple through the sign-in dialog, a signed-in player may delete the account. Set up on
// its first use (the window's opening, or a sign-in completed from the window); lives for
// the process. Main thread only; two redraws that overlap write the same parts.
namespace qm::Setting_account {

// The block; null when the layout lacks it.
engine::GameObject* tr_account();

// Starts the account redraw and waits for it; the window's opening does not wait.
engine::Task<void> RefreshUI();
// The account redraw: the guest or signed-in part, the name line and provider icon, for a
// signed-in account the join date (after reading the trusted clock) in the short date of the
// interface language's culture, the privacy texts; it ends with a redraw of the whole window.
engine::Task<void> RefreshUI_account();

// The guest's sign-in button: the sign-in dialog in its settings mode.
void Press_account();
// The signed-in account's deletion button: asks, and the confirmation opens the account
// deletion; a guest's press does nothing.
void Press_withdrawal();
// Opens the privacy page.
void Press_privacy();

}  // namespace qm::Setting_account
