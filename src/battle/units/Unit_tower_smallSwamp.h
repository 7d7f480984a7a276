#pragma once

#include "battle/units/Unit_tower_swamp.h"

namespace qm {

// The small swamp (unit 24): the swamp's behaviour under its own name; only its template and
// sheet row tell the two apart.
class Unit_tower_smallSwamp : public Unit_tower_swamp {
  protected:
    Unit_tower_swamp_collider_collector& Add_collector(engine::GameObject& area) override;
};

}  // namespace qm
