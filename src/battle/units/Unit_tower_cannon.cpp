#include "battle/units/Unit_tower_cannon.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "playerdata/Sound.h"
#include "core/v.h"
#include "engine/Scene.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_cannon::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    trShoot = engine::Find(gameObject(), "sprite/pos_shoot");
    trCenter = engine::Find(gameObject(), "pos_center");
    anim = steps::Find_animator(gameObject());
}

void Unit_tower_cannon::Update() {
    if (!isActive || Battle::isPause) return;
    steps::Cooldown_step(*this);
    if (isReadyShoot) Attack();
}

void Unit_tower_cannon::OnDestroy() {
    enemy.Reset();
    unit.Reset();
    trShoot.Reset();
    trCenter.Reset();
    anim.Reset();
}

engine::Vec3 Unit_tower_cannon::Centre() const {
    return trCenter ? trCenter->position() : gameObject().position();
}

void Unit_tower_cannon::Attack() {
    Search_target();
    if (!enemy) return;
    if (IsTargetInRange()) {
        Shoot();
        steps::Reset_cooldown(*this);
    } else {
        enemy = nullptr;
    }
}

void Unit_tower_cannon::Search_target() {
    steps::Circle_search(Centre(), range(), steps::Owner_id(unit), enemy);
}

bool Unit_tower_cannon::IsTargetInRange() const {
    return steps::IsInRange(Centre(), enemy, range());
}

void Unit_tower_cannon::Shoot() {
    steps::Shot_step(*this, false);
}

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
        if (steps::Roll_below(critical))
            e->TakeDamage(damage * 2, "critical", "cannon");
        else
            e->TakeDamage(damage * (1 - 0.8f * f), "normal", "cannon");
    }
}

float Unit_tower_cannon::cool_atk() const {
    return steps::Stat(unit, &Unit_stat::cool_atk, 1000);
}
float Unit_tower_cannon::range() const {
    return steps::Stat(unit, &Unit_stat::range, 0);
}
float Unit_tower_cannon::atk() const {
    return steps::Stat(unit, &Unit_stat::atk, 0);
}
float Unit_tower_cannon::splash_radius() const {
    return steps::Stat(unit, &Unit_stat::splash_radius, 0);
}
float Unit_tower_cannon::bullet_speed() const {
    return steps::Stat(unit, &Unit_stat::bullet_speed, 75);
}

void Unit_tower_cannon_bullet::Init(engine::GameObject& obj, engine::Vec2 target) {
    bullet = obj;
    tower = gameObject().GetComponent<Unit_tower_cannon>();
    start = obj.position().xy();
    end = target;
    speed = tower ? steps::Launch_speed(start, end, tower->range(), tower->bullet_speed()) : 0;
}

void Unit_tower_cannon_bullet::Update() {
    if (IsBeingDestroyed()) return;
    if (!bullet || !tower) return SelfDestroy();
    if (tower->enemy && engine::Vec2::Distance(bullet->position().xy(), end) <= 1) return Hit();
    if (steps::Arc_step(*bullet, start, end, speed, height, timeElapsed) == steps::Flight::Arrived) Hit();
}

void Unit_tower_cannon_bullet::Hit() {
    if (tower) tower->Hit_splash(end.x, end.y);
    steps::Explosion({end, 0});
    SelfDestroy();
}

void Unit_tower_cannon_bullet::SelfDestroy() {
    steps::Self_destroy(*this, bullet);
}

void Unit_tower_cannon_bullet::OnDestroy() {
    if (bullet) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm
