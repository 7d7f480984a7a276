#pragma once

#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

// The artifact deck picker "window/dialog_deck_artifact": for one slot of the current artifact
// deck it shows the artifact in the slot with its stat and the buffs of its first four grades,
// and lists, by grade, every owned artifact not in the deck; a pick replaces the slot's
// artifact, the equipped-slot press empties the slot, and the picker stays open.
namespace qm::Dialog_deck_artifact {

inline std::map<int, engine::Ref<engine::GameObject>> pool_items;  // artifact id -> row
inline int selected_slot_id = 0;
inline const engine::StartValues startValues{pool_items, selected_slot_id};

engine::GameObject* tr();
// Remembers the slot, fills the dialog and shows it.
void Show(int slot_id);
void SetUI();
void Press_close();
void Hide();
bool isShow();
// A row: puts that artifact into the selected slot, redraws the tab's deck and cards, queues
// the deck save.
void Press_artifact(int artifact_id);
// Empties the selected slot (also when it is empty) the same way.
void Press_unequip();

// The label of an artifact stat key; the key in upper case for one the game does not name.
std::string StatLabel(const std::string& statType);
// An artifact's rolled amount: ×100 with one decimal and "%" for a rate, one decimal for an
// amount, both yellow; empty for any other increase type.
std::string AmountText(int artifact_id, float amount);

}  // namespace qm::Dialog_deck_artifact
