#pragma once

#include <string>

#include "engine/Task.h"

// The inventory's materials tab: material cards showing the amount owned against the fusion
// price, further resource buttons, and fusion-all, which turns, for every fusable material,
// as many fusion prices as the balance allows into one unit of its result each and grants all
// results with one reward window. A material is fused only when the backend took its spend;
// results the backend refuses give the spent materials back. Works on the window's material
// panel; its buttons are wired on first use. Main thread only.
namespace qm::Lobby_inventory_materials {

// The cards, then the lobby's and the window's counters, behind the transparent overlay.
engine::Task<void> SetUI();
// Awaits SetUI; the window starts it when the tab is shown.
engine::Task<void> RefreshUI_items();
// Writes every card's "balance / price" (green when enough, else red) and name.
engine::Task<void> SetUI_powders();
// Fusion-all; the negative toast when nothing can be fused.
engine::Task<void> MergeAll();
// Forwards to the window's information routing.
void Press_item(const std::string& key);
// Has no effect.
void Init();

}  // namespace qm::Lobby_inventory_materials
