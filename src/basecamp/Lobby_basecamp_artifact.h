#pragma once

#include "engine/GameObject.h"
#include "engine/Statics.h"

// The artifact tab of the base camp: the selected artifact deck as four slots with three deck
// buttons, a card for every owned artifact (opens its detail) and one for every pending
// artifact (opens the take-item dialog). The cards are made anew on every redraw. The battle
// stats read the selected artifact deck.
namespace qm::Lobby_basecamp_artifact {

inline constexpr int slot_count_inDeck = 4;
inline constexpr int deck_count = 3;
// Which lists show: 0 owned only, 1 pending only, anything else both.
inline int sorting_id = 2;
inline const engine::StartValues startValues{sorting_id};

// The tab panel (null when the layout lacks it).
engine::GameObject* tr();
// Whether the tab panel is active.
bool isShow();

// Redraws the deck strip, the window's buttons, the headers and the lists.
void SetUI();
void SetUI_deck();
void SetUI_deckBtns();
void SetUI_items_own();
void SetUI_items_temp();
// A slot of the deck strip: opens the artifact deck picker for it.
void Press_slot(int slot_id);
// Selects an artifact deck (kept in memory; saved with the next player-counter save).
void Press_deck(int deckId);

}  // namespace qm::Lobby_basecamp_artifact
