/*
 * Launches balloons and resolves their bursts. Make_bullet spawns the balloon object and puts a
 * flight component on the tower's own object, giving it the enemy's position at that moment as a
 * fixed landing point. The component's Update then moves the balloon frame by frame and decides
 * when it bursts. A burst goes back through the tower's Hit_splash, so damage, radius and chances
 * are the tower's values at the burst, not at the launch.
 */
#include "battle/units/Unit_tower_balloonbomb.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

#include <fmt/format.h>

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_balloonbomb::Make_bullet() {
    if (!enemy) return;
    const engine::Vec3 muzzle = trShoot ? trShoot->position() : gameObject().position();
    engine::GameObject* obj = steps::Spawn_projectile("new/bullet/11", muzzle, 0, v::default_size);
    if (!obj) return;
    obj->SetName("bullet_cannon");
    gameObject().AddComponent<Unit_tower_balloonbomb_bullet>().Init(*obj,
                                                                    enemy->gameObject().position().xy());
}

void Unit_tower_balloonbomb::Hit_splash(float x, float y) {
    pos_splash = {x, y};
    const float radius = splash_radius();
    tool::tshow(fmt::format("+++++++++++++++++++++++++++++++++++++++++ SPLASH RADIUS ; {}", radius));
    const float base = atk();
    const int owner = steps::Owner_id(unit);
    const float doubleChance = atk_double_chance();
    const float critical = critical_rate();
    for (engine::Collider* c : steps::Query_enemies(pos_splash, radius)) {
        Enemy* e = steps::Enemy_of(*c);
        if (!e || !steps::isTargetable(*e, owner)) continue;
        const float f =
            steps::Falloff(engine::Vec2::Distance(pos_splash, c->gameObject().position().xy()), radius);
        // The factor f takes away up to 80% of the damage. With a base of 100, f = 0 leaves 100, f
        // = 0.5 leaves 60 and f = 1 leaves 20.
        float damage = base * (1 - 0.8f * f);
        std::string_view strength = "normal";
        if (steps::Roll_below(doubleChance)) {
            damage *= 2;
            strength = "critical";
            tool::tshow("!!!! DOUBLE!!!!!!!!!!!!!!!!!!!!!!");
        }
        // This roll is independent of the one above, so both can succeed: 60 becomes 120, then
        // 240. Either one alone is enough to report the hit as "critical".
        if (steps::Roll_below(critical)) {
            damage *= 2;
            strength = "critical";
        }
        e->TakeDamage(damage, strength, "balloonbomb");
    }
}

float Unit_tower_balloonbomb::atk_double_chance() const {
    return steps::Stat(unit, &Unit_stat::atk_double_chance, 0);
}
float Unit_tower_balloonbomb::critical_rate() const {
    return steps::Stat(unit, &Unit_stat::critical_rate, 0);
}

void Unit_tower_balloonbomb_bullet::Update() {
    // A component marked for destruction must not go on, or one balloon could burst a second time.
    if (IsBeingDestroyed()) return;
    if (!bullet || !tower) return SelfDestroy();
    // Without a target the proximity checks below are skipped, but Move still bursts the balloon
    // once it reaches the landing point.
    if (!tower->enemy) return Move();
    const engine::Vec2 here = bullet->position().xy();
    if (engine::Vec2::Distance(here, end) <= dis_trigger_end) return Hit();
    // Any enemy counts here, flying and cloaked ones too; the splash then picks its victims.
    if (engine::GameObject* layout = v::trEnemy()) {
        // The first enemy close enough ends the loop and the update. The burst is centred on the
        // balloon, not on the enemy that set it off.
        for (engine::GameObject* e : layout->Children())
            if (engine::Vec2::Distance(e->position().xy(), here) <= dis_trigger_enemy) return Hit();
    }
    Move();
}

void Unit_tower_balloonbomb_bullet::Move() {
    // Despite its name, timeElapsed holds distance: on a path of 50 units, a value of 20 gives t =
    // 0.4.
    timeElapsed += speed * steps::Game_dt();
    const float length = engine::Vec2::Distance(start, end);
    // A landing point equal to the start has length 0; t = 1 avoids the division and leads
    // straight to the burst below.
    const float t = length > 0 ? steps::Clamp01(timeElapsed / length) : 1.0f;
    const engine::Vec2 next = engine::Vec2::Lerp(start, end, t);
    // Hit returns before SetPosition, so the splash is centred where the balloon stood before this
    // step, not at next.
    if (engine::Vec2::Distance(next, end) < dis_trigger_end) return Hit();
    bullet->SetPosition({next, bullet->position().z});
}

void Unit_tower_balloonbomb_bullet::Hit() {
    // The landing point stands in as the burst position when the balloon object no longer exists.
    const engine::Vec3 here = bullet ? bullet->position() : engine::Vec3{end, 0};
    if (tower) tower->Hit_splash(here.x, here.y);
    steps::Explosion(here);
    SelfDestroy();
}

}  // namespace qm
