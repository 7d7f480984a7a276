#pragma once

#include <string>

#include "engine/Task.h"

// The pay step the gear detail dialogs share before a level-up or grade-up: the balance is
// read, a short one is refused with a toast, and the price is taken through the backend. The
// dialogs show the waiting overlay before they call and keep it up while they apply the rise.
namespace qm::Gear_payment {

// The toast that the player lacks the currency named by text `nameText`; hides the overlay.
void Refuse(int nameText);

// Takes `price` of currency `key`. True when all of it was taken; otherwise the overlay is
// hidden (with the refusal naming `nameText` when the balance is unknown or short) and the
// player's item stays as it is.
engine::Task<bool> Pay(std::string key, int price, int nameText);

}  // namespace qm::Gear_payment
