/*
 * Strikes one enemy with a push, damage and an effect, in that order, after checking that it can
 * still be hit.
 */
#include "battle/units/Unit_tower_punch.h"

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"

namespace qm {

void Unit_tower_punch::Hit(Enemy& enemy) {
    int unitId = Behaviour_steps::Owner_id(unit);
    if (enemy.IsBeingDestroyed() || !Behaviour_steps::isTargetable(enemy, unitId)) return;
    engine::Vec3 from = gameObject().position();
    // The arguments are the tower's position, not a force vector.
    enemy.ApplyForce(from.x, from.y);
    float critical = Behaviour_steps::Critical_rate(unit);
    Behaviour_steps::Standard_hit(&enemy, unitId, atk(), critical, "punch");
    // The position is read after push and damage, so the enemy object must still exist here.
    Behaviour_steps::Make_fx("new/fx/fx_hit", enemy.gameObject().position(), v::default_size, 1.0);
}

float Unit_tower_punch::atk() const {
    return unit && unit->stat ? unit->stat->atk() : 0;
}

}  // namespace qm
