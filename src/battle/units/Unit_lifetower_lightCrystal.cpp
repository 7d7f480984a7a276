/*
 * Runs a tower that searches, shoots and lets its bolts call back for the damage. Update hands the
 * tower to the shared homing steps; Make_bullet puts a bolt component on the tower's own object,
 * and that component moves a separate projectile object. Tower and bolts share the tower's `enemy`
 * link, so a change of target also redirects the bolts already in flight.
 */
#include "battle/units/Unit_lifetower_lightCrystal.h"

#include "battle/Enemy.h"
#include "battle/Lifetower.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "playerdata/Sound.h"
#include "core/v.h"
#include "engine/Scene.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_lifetower_lightCrystal::Start() {
    isActive = true;
    lifetower = gameObject().GetComponent<Lifetower>();
    trShoot = engine::Find(gameObject(), "sprite/body/crystal/pos_shoot");
    anim = steps::Find_animator(gameObject());
}

void Unit_lifetower_lightCrystal::Update() {
    steps::Shape_A_homing(*this, nullptr);
}

void Unit_lifetower_lightCrystal::OnDestroy() {
    enemy.Reset();
    lifetower.Reset();
    trShoot.Reset();
    anim.Reset();
}

void Unit_lifetower_lightCrystal::Search_target() {
    steps::Search_when_ready(*this, gameObject().position());
}

bool Unit_lifetower_lightCrystal::IsTargetInRange() const {
    return steps::IsInRange(gameObject().position(), enemy, range());
}

void Unit_lifetower_lightCrystal::Shoot() {
    steps::Shot_step(*this, true);
}

void Unit_lifetower_lightCrystal::Make_bullet() {
    if (!enemy) return;
    // The launch point falls back to the tower's position. The starting angle is measured from the
    // tower's position in both cases, not from the launch point.
    const engine::Vec3 from = trShoot ? trShoot->position() : gameObject().position();
    const engine::Vec2 dir = enemy->gameObject().position().xy() - gameObject().position().xy();
    engine::GameObject* obj =
        steps::Spawn_projectile("new/bullet/100", from, steps::Angle_of(dir), v::default_size * 0.85f);
    // Without a projectile object there is neither a bolt component nor a launch sound.
    if (!obj) return;
    gameObject().AddComponent<Unit_lifetower_lightCrystal_bullet>().Init(*obj);
    Sound::Playsfx("shoot_bow");
}

void Unit_lifetower_lightCrystal::Hit() {
    steps::Standard_hit(enemy.Get(), steps::Owner_id(lifetower), atk(), steps::Critical_rate(lifetower),
                        "bow");
}

// The last argument of each getter is the value used without a stat: a cooldown of 1000, range 0,
// damage 0 and speed 50.
float Unit_lifetower_lightCrystal::cool_atk() const {
    return steps::Stat(lifetower, &Lifetower_stat::cool_atk, 1000);
}
float Unit_lifetower_lightCrystal::range() const {
    return steps::Stat(lifetower, &Lifetower_stat::range, 0);
}
float Unit_lifetower_lightCrystal::atk() const {
    return steps::Stat(lifetower, &Lifetower_stat::atk, 0);
}
float Unit_lifetower_lightCrystal::bullet_speed() const {
    return steps::Stat(lifetower, &Lifetower_stat::bullet_speed, 50);
}

void Unit_lifetower_lightCrystal_bullet::Init(engine::GameObject& obj) {
    bullet = obj;
    tower = gameObject().GetComponent<Unit_lifetower_lightCrystal>();
}

void Unit_lifetower_lightCrystal_bullet::Update() {
    // Guards against a second hit or a second destruction when Update still runs on a component
    // already marked for removal.
    if (IsBeingDestroyed()) return;
    if (!bullet || !tower || !tower->enemy) return SelfDestroy();
    const engine::Vec3 aim = steps::Hitbox_point(*tower->enemy);
    if (steps::Homing_step(*bullet, aim, 1, tower->bullet_speed(), false) == steps::Flight::Arrived) Hit();
}

// The damage goes through the tower, so it uses the tower's stats and target at arrival, not those
// at launch.
void Unit_lifetower_lightCrystal_bullet::Hit() {
    if (tower) tower->Hit();
    SelfDestroy();
}

void Unit_lifetower_lightCrystal_bullet::SelfDestroy() {
    steps::Self_destroy(*this, bullet);
}

void Unit_lifetower_lightCrystal_bullet::OnDestroy() {
    if (bullet) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm
