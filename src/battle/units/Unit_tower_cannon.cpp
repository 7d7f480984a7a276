/*
 * Fires the cannon's shells and deals their splash. Make_bullet hands the shell a copy of the
 * enemy's present position, so an enemy that walks on can leave the blast. Hit_splash later works
 * from a world point alone and reads the tower's stats at that time.
 */
#include "battle/units/Unit_tower_cannon.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_cannon::Make_bullet() {
    if (!enemy) return;
    const engine::Vec3 muzzle = trShoot ? trShoot->position() : gameObject().position();
    engine::GameObject* obj = steps::Spawn_projectile("new/bullet/7", muzzle, 0, v::default_size * 0.85f);
    if (!obj) return;
    obj->SetName("bullet_cannon");
    gameObject().AddComponent<Unit_tower_cannon_bullet>().Init(*obj, enemy->gameObject().position().xy());
    steps::Make_fx("new/fx/fx_muzzle_cannon", muzzle, v::one, 1, &gameObject());
    Sound::Playsfx("shoot_cannon");
}

void Unit_tower_cannon::Hit_splash(float x, float y) {
    pos_splash = {x, y};
    const float radius = splash_radius();
    const float damage = atk();
    const int owner = steps::Owner_id(unit);
    const float critical = steps::Critical_rate(unit);
    for (engine::Collider* c : steps::Query_enemies(pos_splash, radius)) {
        Enemy* e = steps::Enemy_of(*c);
        if (!e || !steps::isTargetable(*e, owner)) continue;
        const float f =
            steps::Falloff(engine::Vec2::Distance(pos_splash, c->gameObject().position().xy()), radius);
        // A critical hit ignores the distance: with 100 attack it deals 200 anywhere in the
        // radius, while a normal hit at f = 0.5 deals 100 × (1 − 0.4) = 60.
        if (steps::Roll_below(critical))
            e->TakeDamage(damage * 2, "critical", "cannon");
        else
            e->TakeDamage(damage * (1 - 0.8f * f), "normal", "cannon");
    }
}

}  // namespace qm
