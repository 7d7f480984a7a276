#pragma once

#include <map>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

// The deck-slot picker "window/dialog_deck_unit": for one slot of the current unit deck it
// shows the unit in the slot and lists, by grade, every owned unit not in the deck; a pick
// replaces the slot's unit and the picker stays open. Opened from the base camp's deck strip
// and from the stage map's.
namespace qm::Dialog_deck_unit {

inline std::map<int, engine::Ref<engine::GameObject>> pool_items;  // unit id -> row
inline int selected_slot_id = 0;
inline const engine::StartValues startValues{pool_items, selected_slot_id};

engine::GameObject* tr();
void Show(int slot_id);
void SetUI();
void Press_close();
void Hide();
bool isShow();
// A row: puts that unit into the selected slot, redraws what shows the deck, queues the save.
void Press_tower(int tower_id);

}  // namespace qm::Dialog_deck_unit
