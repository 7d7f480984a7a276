#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The list of owned magic stones in the life-stone window's tower tab, grouped by grade or by
// attribute, with merge-all: every five like stones (one attribute, one grade, in no slot and
// not set aside) become one new stone of the next grade.
namespace qm::Lobby_lifestone_tower_magicstone {

// Attribute of each tower slot, in slot order.
inline const std::map<int, std::string> slot_attributeTypes = {{0, "fire"},   {1, "ice"},   {2, "air"},
                                                               {3, "nature"}, {4, "light"}, {5, "spirit"}};
inline std::map<int, engine::Ref<engine::GameObject>> pool_items;  // unique id -> card
inline std::vector<int> selected_unique_ids;                       // set aside from merge-all
inline std::string sorting_mode = "grade";                         // "grade" or "attribute"
inline constexpr int merge_source_count = 5;
inline bool isChanged_myItems = false;
inline const engine::StartValues startValues{pool_items, selected_unique_ids, sorting_mode,
                                             isChanged_myItems};

// The list panel "magicstones" and its group containers (null when the layout lacks them).
engine::GameObject* tr();
engine::GameObject* trContent();

// Rebuilds the list.
void SetUI();
void Press_sorting();
void Press_deselectAll();
// Merges one batch of five per attribute and grade, grants the new stones and redraws.
engine::Task<void> Press_mergeAll();
// Consumes the first five stones of the list into a stone of target_grade_id; false (and
// nothing consumed) for a target at or above the last grade or fewer than five stones.
bool Process_merge(const std::vector<int>& unique_ids, int target_grade_id);
// A card's click: opens the stone's detail.
void Press_magicstone(int unique_id);
// Sets a stone aside from merge-all, or takes it back.
void Set_select(int unique_id);

void SetUI_tapName();
void SetUI_desc();
void SetUI_items();
void SetUI_item(engine::GameObject& card, int unique_id);
void SetUI_empty(bool empty);

}  // namespace qm::Lobby_lifestone_tower_magicstone
