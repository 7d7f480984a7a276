#include "battle/units/Unit_tower_arrow.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "playerdata/Sound.h"
#include "core/v.h"
#include "engine/Scene.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_arrow::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    trPivot = engine::Find(gameObject(), "sprite/body/pivot");
    trShoot = engine::Find(gameObject(), "sprite/body/pivot/head/pos_shoot");
    anim = steps::Find_animator(gameObject());
}

void Unit_tower_arrow::Update() {
    steps::Shape_A_homing(*this, trPivot.Get());
}

void Unit_tower_arrow::OnDestroy() {
    enemy.Reset();
    unit.Reset();
    trPivot.Reset();
    trShoot.Reset();
    anim.Reset();
}

void Unit_tower_arrow::Search_target() {
    steps::Search_when_ready(*this, gameObject().position());
}

bool Unit_tower_arrow::IsTargetInRange() const {
    return steps::IsInRange(gameObject().position(), enemy, range());
}

void Unit_tower_arrow::Shoot() {
    steps::Shot_step(*this, true);
}

void Unit_tower_arrow::Make_bullet() {
    if (!enemy) return;
    const engine::Vec3 from = trShoot ? trShoot->position() : gameObject().position();
    const engine::Vec2 dir = enemy->gameObject().position().xy() - gameObject().position().xy();
    engine::GameObject* obj =
        steps::Spawn_projectile("new/bullet/0", from, steps::Angle_of(dir), v::default_size * 0.85f);
    if (!obj) return;
    gameObject().AddComponent<Unit_tower_arrow_bullet>().Init(*obj);
    Sound::Playsfx("shoot_bow");
}

void Unit_tower_arrow::Hit() {
    steps::Standard_hit(enemy.Get(), steps::Owner_id(unit), atk(), steps::Critical_rate(unit), "bow");
}

float Unit_tower_arrow::cool_atk() const {
    return steps::Stat(unit, &Unit_stat::cool_atk, 1000);
}
float Unit_tower_arrow::range() const {
    return steps::Stat(unit, &Unit_stat::range, 0);
}
float Unit_tower_arrow::atk() const {
    return steps::Stat(unit, &Unit_stat::atk, 0);
}
float Unit_tower_arrow::bullet_speed() const {
    return steps::Stat(unit, &Unit_stat::bullet_speed, 150);
}

void Unit_tower_arrow_bullet::Init(engine::GameObject& obj) {
    bullet = obj;
    tower = gameObject().GetComponent<Unit_tower_arrow>();
}

void Unit_tower_arrow_bullet::Update() {
    if (IsBeingDestroyed()) return;
    if (!bullet || !tower || !tower->enemy) return SelfDestroy();
    const engine::Vec3 aim = steps::Hitbox_point(*tower->enemy);
    if (steps::Homing_step(*bullet, aim, 10, tower->bullet_speed(), true) == steps::Flight::Arrived) Hit();
}

void Unit_tower_arrow_bullet::Hit() {
    if (tower) tower->Hit();
    SelfDestroy();
}

void Unit_tower_arrow_bullet::SelfDestroy() {
    steps::Self_destroy(*this, bullet);
}

void Unit_tower_arrow_bullet::OnDestroy() {
    if (bullet) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm
