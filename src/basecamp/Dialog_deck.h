#pragma once

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The placement dialog "window/dialog_deck": puts one given owned unit into the slot of the
// current unit deck the player presses. A unit that already stands in another slot of the
// deck swaps places with the slot's unit, so the deck still holds each unit once.
namespace qm::Dialog_deck {

inline int selected_unitId = -1;
inline const engine::StartValues startValues{selected_unitId};

engine::GameObject* tr();
void Show(int unit_id);
void SetUI();
engine::Task<void> Press_slot(int slotId);
void Hide();

}  // namespace qm::Dialog_deck
