#pragma once

#include "engine/GameObject.h"

// The part tab of the base camp: every owned part as a card under its grade's header, with a
// mark on the parts a unit wears; a card opens the part's detail.
namespace qm::Lobby_basecamp_part {

// The tab panel (null when the layout lacks it).
engine::GameObject* tr();
bool isShow();
// Redraws the description, the grade headers and the cards.
void SetUI();
// Rebuilds the cards and shows the window's merge-all button (not the dismantle-all).
void SetUI_item_part();

}  // namespace qm::Lobby_basecamp_part
