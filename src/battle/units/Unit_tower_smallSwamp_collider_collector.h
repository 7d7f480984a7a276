#pragma once

#include "battle/units/Unit_tower_swamp_collider_collector.h"

namespace qm {

// The small swamp's collector on its "col_slow": the swamp's collector under its own name.
class Unit_tower_smallSwamp_collider_collector : public Unit_tower_swamp_collider_collector {};

}  // namespace qm
