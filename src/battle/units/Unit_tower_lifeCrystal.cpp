/*
 * Turns each production into one flying orb: Make_exp plays the animation, has Make_bullet create
 * the orb and restarts the cooldown. The orb's component is added to this object and finds the
 * crystal there.
 */
#include "battle/units/Unit_tower_lifeCrystal.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_tower_lifeCrystal_bullet.h"
#include "core/Identifier_trShoot.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

void Unit_tower_lifeCrystal::Make_exp() {
    Behaviour_steps::Play_shoot(anim, true);
    Make_bullet();
    cool_attack_timer = 0;
}

void Unit_tower_lifeCrystal::Make_bullet() {
    engine::Vec3 at = trShoot ? trShoot->position() : gameObject().position();
    // If no orb can be made, the sound and the cooldown restart still follow.
    if (engine::GameObject* orb = engine::Instantiate("new/bullet/2", nullptr, at, 0))
        gameObject().AddComponent<Unit_tower_lifeCrystal_bullet>().Init(*orb);
    Sound::Playsfx("shoot_get_exp");
}

float Unit_tower_lifeCrystal::produce_life() const {
    return unit && unit->stat ? unit->stat->produce_life() : 0;
}

}  // namespace qm
