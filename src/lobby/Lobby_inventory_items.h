#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The inventory's pending-items tab: one card per unit, life tower or artifact won and not
// yet taken, grouped by category or by grade, rebuilt on each redraw; a pressed card opens
// the take-item dialog. Set up on first use: the groups of the list found by name and the
// card template taken out of the list. The sorting lasts for the run. Main thread only.
namespace qm::Lobby_inventory_items {

// "category" or "grade".
inline std::string sorting_type = "category";
inline const engine::StartValues startValues{sorting_type};

// The tab panel "window/inventory/layout/layout_item" and its list "scrollview/viewport/content".
engine::GameObject* trLayout();
engine::GameObject* trContent();
// The group objects of the list by name, and the cards of the last redraw by unique id.
tsl::ordered_map<std::string, engine::Ref<engine::GameObject>>& obj_taps();
tsl::ordered_map<int, engine::Ref<engine::GameObject>>& pool_items();

// The tab panel itself is active (it keeps that state while the window is hidden).
bool isShow();
// Awaits SetUI.
engine::Task<void> RefreshUI_items();
// Rebuilds every card from the pending items, behind the transparent overlay.
engine::Task<void> SetUI();
// Switches between sorting by category and by grade and redraws.
void Press_sorting();
// Opens the take-item dialog for a pending item; the base camp's pending cards use it too.
void Press_item(const std::string& category, int unique_id);
// Hides every group.
void Init_taps();
// Destroys every card of the last redraw (at the end of the frame) and forgets them.
void Init_pool_items();

}  // namespace qm::Lobby_inventory_items
