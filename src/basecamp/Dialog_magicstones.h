#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The magic-stone dialog "window/dialog_magicstones". In "equip" mode it edits the five stone
// slots of one tower slot: the slots on top (a press takes a stone out), below them the owned
// stones of the tower slot's attribute that sit in no slot, by grade (a press puts the stone
// into the first free slot). In "merge" mode it lists every free stone, by grade or by
// attribute, lets stones be set aside and merges every five like free stones into one of the
// next grade. Slot changes apply at once; the player counters are saved when it closes.
namespace qm::Dialog_magicstones {

// Attribute of each tower slot, in slot order.
inline const std::map<int, std::string> slot_attributeTypes = {{0, "fire"},   {1, "ice"},   {2, "air"},
                                                               {3, "nature"}, {4, "light"}, {5, "spirit"}};
inline std::map<int, engine::Ref<engine::GameObject>> pool_items;  // stone unique id -> row
inline std::vector<int> selected_unique_ids;                       // set aside from merge-all
inline std::string windowType = "equip";                           // "equip" or "merge"
inline int selected_tower_slot_id = 0;
inline std::string sorting_mode = "grade";  // "grade" or "attribute"
inline constexpr int price_merge = 5;       // stones of one attribute and grade per merge
inline bool isChanged_playerStats = false;
inline bool isChanged_myItems = false;
inline const engine::StartValues startValues{
    pool_items,   selected_unique_ids,   windowType,       selected_tower_slot_id,
    sorting_mode, isChanged_playerStats, isChanged_myItems};

engine::GameObject* tr();
// Remembers the mode and tower slot (-1 for "merge"), shows the panel and fills it.
void Show(std::string _windowType, int _tower_slot_id);
void SetUI();
// Hides the panel and starts the saves of what changed since the last close.
void Hide();
void Press_close();
bool isShow();
// A stone slot 0..4: takes its stone out; an empty slot does nothing.
void Press_stoneSlot(int _stone_slot_id);
// A row: in "equip" mode puts the stone into the first free slot (or toasts why not); in
// "merge" mode sets it aside from merge-all or takes it back.
void Press_magicstone(int unique_id);
// Merge mode: empties the set-aside list.
void Press_deselectAll();
// Merge mode: switches the rows between grade and attribute groups.
void Press_sorting();
// Merge mode: one merge per attribute and grade below mythic with five free stones not set
// aside; the five are consumed only once the new stone is granted.
engine::Task<void> Press_mergeAll();

// The label of a magic-stone stat key; empty for one the dialogs do not name.
std::string StatLabel(const std::string& statType);

}  // namespace qm::Dialog_magicstones
