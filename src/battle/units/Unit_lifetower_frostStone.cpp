/*
 * Applies the effect of an arriving bolt to the enemy the tower holds at that moment.
 */
#include "battle/units/Unit_lifetower_frostStone.h"

#include "battle/Enemy.h"
#include "battle/Lifetower.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_lifetower_frostStone::Hit() {
    Enemy* target = enemy.Get();
    // An enemy that is gone or no longer targetable gets neither the stun nor the damage.
    if (!target || !steps::isTargetable(*target, steps::Owner_id(lifetower))) return;
    steps::Stun(*target, 1);
    steps::Standard_hit(target, steps::Owner_id(lifetower), atk(), steps::Critical_rate(lifetower), "bow");
}

}  // namespace qm
