#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"

// The shop: the lobby window "window/shop" with the tabs "package", "diamond" and "box", each
// a scroll list of product cards laid out in the scene and named by their shop id. This
// module finds the panels and cards and wires the tab buttons on its first use; the tab
// state and redraw live in Lobby_shop_tap, each card's display and purchase in
// Lobby_shop_item. It also pays the shop's reward-button products for the reward router.
// Main thread only.
namespace qm::Lobby_shop {

// The tab names, in their order on screen.
inline const std::vector<std::string> tapNames = {"package", "diamond", "box"};

// The panel and its parts (null when the layout lacks them).
engine::GameObject* tr();
engine::GameObject* trTapBtns();
// A tab's page "layout/layout_" + name and its card list ".../scroll_inventory/viewport/content".
engine::GameObject* trTaps(const std::string& tapName);
engine::GameObject* trContents(const std::string& tapName);
// Every card object (active or not) under the layout marked as a product, by shop id, in
// scene order.
const tsl::ordered_map<int, engine::Ref<engine::GameObject>>& obj_shopItems();
// The card object of a shop id, or null.
engine::GameObject* Card(int shopId);

// Shows the window on the focused tab and refreshes the lobby's and the shop's counters.
void Show();
// Hides the window, at once.
void Hide();
// The panel is active (false before its first use).
bool isShow();
// The tab buttons: focuses that tab and redraws.
void Press_tap(const std::string& name);
// A close button's handler: click sound, hide, then the stage map (not wired by the layout).
void Press_close();
// A settings button's handler: opens the settings window (not wired by the layout).
void Press_openSetting();
// Writes the "stone_energy" balance into the panel's counter once it has been read.
engine::Task<void> SetUI_resource();
// Pays a reward-button product: "4_0", "4_1", "4_2" for the steps of card 4's ladder, the
// shop id as text for a box card (61, 62, 64, 65, 66); any other text only redraws and pays
// nothing. The step's mark or the card's cool-down is written before the grant and put back
// (with the pity counters) when nothing arrived. Answers whether it paid.
engine::Task<bool> Get_reward_byAd(std::string str_shop_id);
// Puts the focus on "diamond"; not used by the normal flow.
void Reset();
// Puts the focus on "diamond" when the focused tab holds "null", then redraws; not used by
// the normal flow.
void Init();

}  // namespace qm::Lobby_shop
