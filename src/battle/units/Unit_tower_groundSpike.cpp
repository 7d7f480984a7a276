/*
 * Deals the strike to one enemy, with atk and the critical rate read from the unit at that moment.
 */
#include "battle/units/Unit_tower_groundSpike.h"

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "playerdata/Sound.h"

namespace qm {

void Unit_tower_groundSpike::Hit(Enemy& enemy) {
    float critical = Behaviour_steps::Critical_rate(unit);
    // The effect below reads the enemy's position after this hit, so the enemy object must still
    // exist when the call returns.
    Behaviour_steps::Standard_hit(&enemy, Behaviour_steps::Owner_id(unit), atk(), critical, "groundspike");
    Behaviour_steps::Make_fx("new/fx/fx_hit", enemy.gameObject().position(), v::default_size, 1.0);
}

float Unit_tower_groundSpike::atk() const {
    return unit && unit->stat ? unit->stat->atk() : 0;
}

}  // namespace qm
