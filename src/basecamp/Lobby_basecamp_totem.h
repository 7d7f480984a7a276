#pragma once

#include "engine/GameObject.h"

// The totem tab of the base camp: the selected totem deck as two slots with three deck
// buttons, and a card for every owned totem. The window does not offer the tab yet; its redraw
// is complete for when it does.
namespace qm::Lobby_basecamp_totem {

inline constexpr int slot_count_inDeck = 2;
inline constexpr int deck_count = 3;

// The tab panel (null when the layout lacks it).
engine::GameObject* tr();
// Rebuilds the cards and redraws the deck strip and deck buttons.
void SetUI();
void SetUI_deck();
void SetUI_deckBtns();
// Selects a totem deck (kept in memory; saved with the next player-counter save).
void Press_deck(int deckId);

}  // namespace qm::Lobby_basecamp_totem
