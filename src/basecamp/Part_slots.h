#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "playerdata/userData_items.h"

// The part slots a unit's detail shows, in the base camp and in battle: the slots the unit
// has, the part in each and its stat. Each window keeps its own icon and level marks.
namespace qm::Part_slots {

// Walks the slots "0".."n" below `parts` (its "bg" and "t_name" aside): hides those past the
// unit's slot count and shows the rest, calling `draw` with each and the unique id of the part
// it holds (-1 for an empty slot).
void Each(engine::GameObject& parts, int unitId,
          const std::function<void(engine::GameObject& slot, int uniqueId)>& draw);

// An empty slot: the plain grade and dashes for stat and amount, no level.
void Draw_empty(engine::GameObject& slot);

// A filled slot's stat type, amount (a rate ×100 with "%", else "+amount") and grade colour.
void Draw_stat(engine::GameObject& slot, const userData::ItemStats& part, int uniqueId);

}  // namespace qm::Part_slots
