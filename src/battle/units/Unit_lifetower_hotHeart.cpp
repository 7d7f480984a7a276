#include "battle/units/Unit_lifetower_hotHeart.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "battle/Lifetower.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "playerdata/Sound.h"
#include "core/v.h"
#include "engine/Scene.h"
namespace qm {

namespace steps = Behaviour_steps;

void Unit_lifetower_hotHeart::Start() {
    isActive = true;
    lifetower = gameObject().GetComponent<Lifetower>();
    trShoot = engine::Find(gameObject(), "sprite/body/crystal/pos_shoot");
    anim = steps::Find_animator(gameObject());
}

void Unit_lifetower_hotHeart::Update() {
    steps::Shape_A_homing(*this, nullptr);
}

void Unit_lifetower_hotHeart::OnDestroy() {
    enemy.Reset();
    lifetower.Reset();
    trShoot.Reset();
    anim.Reset();
}

void Unit_lifetower_hotHeart::Search_target() {
    steps::Search_when_ready(*this, gameObject().position());
}

bool Unit_lifetower_hotHeart::IsTargetInRange() const {
    return steps::IsInRange(gameObject().position(), enemy, range());
}

void Unit_lifetower_hotHeart::Shoot() {
    steps::Shot_step(*this, true);
}

void Unit_lifetower_hotHeart::Make_bullet() {
    if (!enemy) return;
    const engine::Vec3 from = trShoot ? trShoot->position() : gameObject().position();
    const engine::Vec2 dir = enemy->gameObject().position().xy() - gameObject().position().xy();
    engine::GameObject* obj =
        steps::Spawn_projectile("new/bullet/101", from, steps::Angle_of(dir), v::default_size * 0.85f);
    if (!obj) return;
    gameObject().AddComponent<Unit_lifetower_hotHeart_bullet>().Init(*obj);
    Sound::Playsfx("shoot_fireball");
}

void Unit_lifetower_hotHeart::Hit_splash() {
    Enemy* target = enemy.Get();
    if (!target) return;
    engine::GameObject* layout = v::trEnemy();
    if (!layout) return;
    const int owner = steps::Owner_id(lifetower);
    const bool critical = steps::Roll_below(steps::Critical_rate(lifetower));
    const engine::Vec2 centre = target->gameObject().position().xy();
    const float damage = atk();
    for (engine::GameObject* obj : layout->Children()) {
        const float d = engine::Vec2::Distance(centre, obj->position().xy());
        if (d > kBurstRadius) continue;
        Enemy* e = obj->GetComponent<Enemy>();
        if (!e || !steps::isTargetable(*e, owner)) continue;
        const float factor = std::clamp(1.0f - 0.9f * d / kBurstRadius, 0.1f, 1.0f);
        if (critical)
            e->TakeDamage(factor * damage * 2, "critical", "fire");
        else
            e->TakeDamage(factor * damage, "normal", "fire");
    }
}

float Unit_lifetower_hotHeart::cool_atk() const {
    return steps::Stat(lifetower, &Lifetower_stat::cool_atk, 1000);
}
float Unit_lifetower_hotHeart::range() const {
    return steps::Stat(lifetower, &Lifetower_stat::range, 0);
}
float Unit_lifetower_hotHeart::atk() const {
    return steps::Stat(lifetower, &Lifetower_stat::atk, 0);
}
float Unit_lifetower_hotHeart::bullet_speed() const {
    return steps::Stat(lifetower, &Lifetower_stat::bullet_speed, 50);
}

void Unit_lifetower_hotHeart_bullet::Init(engine::GameObject& obj) {
    bullet = obj;
    tower = gameObject().GetComponent<Unit_lifetower_hotHeart>();
}

void Unit_lifetower_hotHeart_bullet::Update() {
    if (IsBeingDestroyed()) return;
    if (!bullet || !tower || !tower->enemy) return SelfDestroy();
    const engine::Vec3 aim = steps::Hitbox_point(*tower->enemy);
    if (steps::Homing_step(*bullet, aim, 1, tower->bullet_speed(), false) == steps::Flight::Arrived) Hit();
}

void Unit_lifetower_hotHeart_bullet::Hit() {
    if (tower) tower->Hit_splash();
    SelfDestroy();
}

void Unit_lifetower_hotHeart_bullet::SelfDestroy() {
    steps::Self_destroy(*this, bullet);
}

void Unit_lifetower_hotHeart_bullet::OnDestroy() {
    if (bullet) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm
