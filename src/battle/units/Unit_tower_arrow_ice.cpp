/*
 * Resolves an ice arrow's impact as damage first, then stun, effect and sound, all on the tower's
 * current target.
 */
#include "battle/units/Unit_tower_arrow_ice.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_arrow_ice::Hit() {
    Enemy* target = enemy.Get();
    // The steps after the damage dereference target directly, so a lost or untargetable enemy has
    // to end the hit here.
    if (!target || !steps::isTargetable(*target, steps::Owner_id(unit))) return;
    steps::Standard_hit(target, steps::Owner_id(unit), atk(), steps::Critical_rate(unit), "bow");
    // The stun holds whether or not the damage took effect.
    steps::Stun(*target, stun());
    steps::Make_fx("new/fx/fx_hit_ice", target->gameObject().position(), v::default_size, 2);
    Sound::Playsfx("hit_ice_arrow");
}

float Unit_tower_arrow_ice::stun() const {
    return steps::Stat(unit, &Unit_stat::stun, 0);
}

}  // namespace qm
