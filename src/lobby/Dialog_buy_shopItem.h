#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The purchase confirmation "window/dialog_buy_shopItem": the product's name, the cost with
// its currency icon and the buy and close buttons. It holds one pending purchase; a second
// Show replaces it. Found and wired on first use. Main thread only.
namespace qm::Dialog_buy_shopItem {

// The purchase the buy button runs with the shop id and the count.
using Action = std::function<engine::Task<void>(int, int)>;

// -1 while the dialog is closed.
inline int selected_shopId = -1;
inline int selected_count = 0;
inline const engine::StartValues startValues{selected_shopId, selected_count};

engine::GameObject* tr();
// Shows the dialog for `product_count` items of a card at `cost`; `au` runs on buy.
void Show(int id, int product_count, int cost, Action au);
// Runs the pending purchase (started, not awaited), then hides.
void Press_buy();
void Press_close();
// Forgets the purchase and hides the panel, at once.
void Hide();
// The panel is active.
bool isShow();

}  // namespace qm::Dialog_buy_shopItem
