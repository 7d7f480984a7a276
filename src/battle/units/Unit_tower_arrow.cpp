/*
 * Applies the arrow's damage, taking target, attack and critical rate as they stand when Hit runs,
 * not as they were at launch.
 */
#include "battle/units/Unit_tower_arrow.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_arrow::Hit() {
    steps::Standard_hit(enemy.Get(), steps::Owner_id(unit), atk(), steps::Critical_rate(unit), "bow");
}

}  // namespace qm
