#include "battle/units/Unit_tower_arrow_ice.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "playerdata/Sound.h"
#include "core/v.h"
#include "engine/Scene.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_arrow_ice::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    trPivot = engine::Find(gameObject(), "sprite/body/pivot");
    trShoot = engine::Find(gameObject(), "sprite/body/pivot/head/pos_shoot");
    anim = steps::Find_animator(gameObject());
}

void Unit_tower_arrow_ice::Update() {
    steps::Shape_A_homing(*this, trPivot.Get());
}

void Unit_tower_arrow_ice::OnDestroy() {
    enemy.Reset();
    unit.Reset();
    trPivot.Reset();
    trShoot.Reset();
    anim.Reset();
}

void Unit_tower_arrow_ice::Search_target() {
    steps::Search_when_ready(*this, gameObject().position());
}

bool Unit_tower_arrow_ice::IsTargetInRange() const {
    return steps::IsInRange(gameObject().position(), enemy, range());
}

void Unit_tower_arrow_ice::Shoot() {
    steps::Shot_step(*this, true);
}

void Unit_tower_arrow_ice::Make_bullet() {
    if (!enemy) return;
    const engine::Vec3 from = trShoot ? trShoot->position() : gameObject().position();
    const engine::Vec2 dir = enemy->gameObject().position().xy() - gameObject().position().xy();
    engine::GameObject* obj =
        steps::Spawn_projectile("new/bullet/3", from, steps::Angle_of(dir), v::default_size * 0.85f);
    if (!obj) return;
    gameObject().AddComponent<Unit_tower_arrow_ice_bullet>().Init(*obj);
    Sound::Playsfx("shoot_bow");
}

void Unit_tower_arrow_ice::Hit() {
    Enemy* target = enemy.Get();
    if (!target || !steps::isTargetable(*target, steps::Owner_id(unit))) return;
    steps::Standard_hit(target, steps::Owner_id(unit), atk(), steps::Critical_rate(unit), "bow");
    // The stun holds whether or not the damage took effect.
    steps::Stun(*target, stun());
    steps::Make_fx("new/fx/fx_hit_ice", target->gameObject().position(), v::default_size, 2);
    Sound::Playsfx("hit_ice_arrow");
}

float Unit_tower_arrow_ice::cool_atk() const {
    return steps::Stat(unit, &Unit_stat::cool_atk, 1000);
}
float Unit_tower_arrow_ice::range() const {
    return steps::Stat(unit, &Unit_stat::range, 0);
}
float Unit_tower_arrow_ice::atk() const {
    return steps::Stat(unit, &Unit_stat::atk, 0);
}
float Unit_tower_arrow_ice::bullet_speed() const {
    return steps::Stat(unit, &Unit_stat::bullet_speed, 130);
}
float Unit_tower_arrow_ice::stun() const {
    return steps::Stat(unit, &Unit_stat::stun, 0);
}

void Unit_tower_arrow_ice_bullet::Init(engine::GameObject& obj) {
    bullet = obj;
    tower = gameObject().GetComponent<Unit_tower_arrow_ice>();
}

void Unit_tower_arrow_ice_bullet::Update() {
    if (IsBeingDestroyed()) return;
    if (!bullet || !tower || !tower->enemy) return SelfDestroy();
    const engine::Vec3 aim = tower->enemy->gameObject().position();
    if (steps::Homing_step(*bullet, aim, 10, tower->bullet_speed(), true) == steps::Flight::Arrived) Hit();
}

void Unit_tower_arrow_ice_bullet::Hit() {
    if (tower) tower->Hit();
    SelfDestroy();
}

void Unit_tower_arrow_ice_bullet::SelfDestroy() {
    steps::Self_destroy(*this, bullet);
}

void Unit_tower_arrow_ice_bullet::OnDestroy() {
    if (bullet) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm
