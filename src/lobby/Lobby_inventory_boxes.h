#pragma once

#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Task.h"
#include "playerdata/Lobby_inventory_boxes.h"

// The inventory's box tab: one card per box kind of the resource sheet with the number owned,
// single openings (from the box information dialog) and open-all. An opening draws the
// contents first and leaves out a kind whose contents can never be granted (the totem boxes),
// spends its boxes on the backend and grants their contents only once the spend was taken; a
// box whose contents were not stored is given back. One opening runs at a time: a press
// meanwhile is ignored. The reserve list of item unique ids (uIds_temp) is declared with the
// player data. Main thread only.
namespace qm::Lobby_inventory_boxes {

// The box tab panel "window/inventory/layout/layout_box" and its card parent "content".
engine::GameObject* trLayout();
engine::GameObject* trContent();
// Builds one card per box id of the resource sheet from the template, in sheet order; the
// inventory's set-up calls it once.
void Build_cards(const engine::GameObject& cardTemplate);
// Opens one box of a kind (a resource id); nothing when none is owned. Started, not awaited.
engine::Task<void> Process_openBox(int selected_item_id);
// Opens every box owned in one spend and one grant; the negative toast when there is none.
engine::Task<void> Process_openBox_all();
// The contents of one box: one reward record drawn anew, or none for a key without contents.
std::vector<Dict> Get_rewardsInBox(const std::string& box_key);
// Redraws every box card, one balance after another, behind the transparent overlay.
engine::Task<void> RefreshUI_items();

}  // namespace qm::Lobby_inventory_boxes
