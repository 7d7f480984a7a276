#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

// The unit tab of the base camp: the selected unit deck as five slots with three deck
// buttons, a card for every unit of the sheet (owned ones with grade, deck and part marks,
// the others dimmed) made once and repainted, and a card for every pending unit. The selected
// deck is the one the battle copies.
namespace qm::Lobby_basecamp_unit {

inline constexpr int slot_count_inDeck = 5;
inline constexpr int deck_count = 3;
// Which lists show: 0 owned only, 1 pending only, anything else both.
inline int sorting_id = 2;
inline const engine::StartValues startValues{sorting_id};

// The tab panel (null when the layout lacks it).
engine::GameObject* tr();
bool isShow();

// Rebuilds the deck's battle stats and redraws the whole tab.
void SetUI();
void Show();
void SetUI_deck();
void SetUI_deckBtns();
void SetUI_items_own();
void SetUI_items_temp();
// A card of the unit list: the detail of an owned unit, a refusal otherwise.
void Press(int unit_id);
// Selects a unit deck (kept in memory; saved with the next player-counter save).
void Press_deck(int deckId);
// A slot of the deck strip: opens the deck-slot picker.
void Press_deckSlot(int slot_id);

}  // namespace qm::Lobby_basecamp_unit
