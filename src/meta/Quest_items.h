#pragma once

#include <string_view>

#include <tsl/ordered_map.h>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

namespace qm {
class Quest_item;
}

// The quest window's row list: one row per quest of the current tab, copies of the row
// template "item" of the list content. On first use the template leaves the list (it waits,
// inactive, under the interface root), so rebuilding the list never destroys it. Finished
// quests are kept at the top of the list.
namespace qm::Quest_items {

// Quest id -> row of the rows now listed, in the order they were made.
inline tsl::ordered_map<int, engine::Ref<Quest_item>> pool_questItems;
inline const engine::StartValues startValues{pool_questItems};

// Takes the row template out of the list, once (later calls do nothing).
void Init();
// Destroys every object under the list content (at the end of the frame), empties the pool
// and makes one row per quest of the tab, in sheet order; a finished quest's row goes to the
// top.
void SetUI(std::string_view tab);
// Makes and draws the row of one quest under the list content (null without the template).
Quest_item* Make(int id);
// Moves the row of every finished quest to the top, in the order the rows were made: finished
// quests come first in reverse sheet order, the others keep sheet order below them.
void Sort();
// The row template (null when the layout lacks it).
engine::GameObject* trTemplate();

}  // namespace qm::Quest_items
