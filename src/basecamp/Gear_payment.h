#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Task.h"

// The pay step the gear detail dialogs share before a level-up or grade-up, and the drawing of
// the buttons that start one: the balance is
// read, a short one is refused with a toast, and the price is taken through the backend. The
// dialogs show the waiting overlay before they call and keep it up while they apply the rise.
namespace qm::Gear_payment {

// Labels a rise's button: its title text `labelText` and the price in its label `priceLabel`.
void Label_price(engine::GameObject& button, int labelText, const char* priceLabel, int price);

// Marks the button "dis" when the balance of currency `key` reads short of `price`; leaves it
// as it is when the balance is unknown.
engine::Task<void> Mark_short(engine::GameObject& button, std::string key, int price);

// The toast that the player lacks the currency named by text `nameText`; hides the overlay.
void Refuse(int nameText);

// Takes `price` of currency `key`. True when all of it was taken; otherwise the overlay is
// hidden (with the refusal naming `nameText` when the balance is unknown or short) and the
// player's item stays as it is.
engine::Task<bool> Pay(std::string key, int price, int nameText);

}  // namespace qm::Gear_payment
