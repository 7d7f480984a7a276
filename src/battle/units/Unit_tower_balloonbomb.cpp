#include "battle/units/Unit_tower_balloonbomb.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "playerdata/Sound.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"

#include <fmt/format.h>

namespace qm {

namespace steps = Behaviour_steps;

void Unit_tower_balloonbomb::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    trShoot = engine::Find(gameObject(), "sprite/pos_shoot");
    trCenter = engine::Find(gameObject(), "pos_center");
    anim = steps::Find_animator(gameObject());
}

void Unit_tower_balloonbomb::Update() {
    if (!isActive || Battle::isPause) return;
    steps::Cooldown_step(*this);
    if (isReadyShoot) Attack();
}

void Unit_tower_balloonbomb::OnDestroy() {
    enemy.Reset();
    unit.Reset();
    trShoot.Reset();
    trCenter.Reset();
    anim.Reset();
}

engine::Vec3 Unit_tower_balloonbomb::Centre() const {
    return trCenter ? trCenter->position() : gameObject().position();
}

void Unit_tower_balloonbomb::Attack() {
    Search_target();
    if (!enemy) return;
    if (IsTargetInRange()) {
        Shoot();
        steps::Reset_cooldown(*this);
    } else {
        enemy = nullptr;
    }
}

void Unit_tower_balloonbomb::Search_target() {
    steps::Circle_search(Centre(), range(), steps::Owner_id(unit), enemy);
}

bool Unit_tower_balloonbomb::IsTargetInRange() const {
    return steps::IsInRange(Centre(), enemy, range());
}

void Unit_tower_balloonbomb::Shoot() {
    steps::Shot_step(*this, false);
}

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
        float damage = base * (1 - 0.8f * f);
        std::string_view strength = "normal";
        if (steps::Roll_below(doubleChance)) {
            damage *= 2;
            strength = "critical";
            tool::tshow("!!!! DOUBLE!!!!!!!!!!!!!!!!!!!!!!");
        }
        if (steps::Roll_below(critical)) {
            damage *= 2;
            strength = "critical";
        }
        e->TakeDamage(damage, strength, "balloonbomb");
    }
}

float Unit_tower_balloonbomb::cool_atk() const {
    return steps::Stat(unit, &Unit_stat::cool_atk, 1000);
}
float Unit_tower_balloonbomb::range() const {
    return steps::Stat(unit, &Unit_stat::range, 0);
}
float Unit_tower_balloonbomb::atk() const {
    return steps::Stat(unit, &Unit_stat::atk, 0);
}
float Unit_tower_balloonbomb::splash_radius() const {
    return steps::Stat(unit, &Unit_stat::splash_radius, 0);
}
float Unit_tower_balloonbomb::bullet_speed() const {
    return steps::Stat(unit, &Unit_stat::bullet_speed, 75);
}
float Unit_tower_balloonbomb::atk_double_chance() const {
    return steps::Stat(unit, &Unit_stat::atk_double_chance, 0);
}
float Unit_tower_balloonbomb::critical_rate() const {
    return steps::Stat(unit, &Unit_stat::critical_rate, 0);
}

void Unit_tower_balloonbomb_bullet::Init(engine::GameObject& obj, engine::Vec2 target) {
    bullet = obj;
    tower = gameObject().GetComponent<Unit_tower_balloonbomb>();
    start = obj.position().xy();
    end = target;
    speed = tower ? steps::Launch_speed(start, end, tower->range(), tower->bullet_speed()) : 0;
}

void Unit_tower_balloonbomb_bullet::Update() {
    if (IsBeingDestroyed()) return;
    if (!bullet || !tower) return SelfDestroy();
    if (!tower->enemy) return Move();
    const engine::Vec2 here = bullet->position().xy();
    if (engine::Vec2::Distance(here, end) <= dis_trigger_end) return Hit();
    // Any enemy counts here, flying and cloaked ones too; the splash then picks its victims.
    if (engine::GameObject* layout = v::trEnemy()) {
        for (engine::GameObject* e : layout->Children())
            if (engine::Vec2::Distance(e->position().xy(), here) <= dis_trigger_enemy) return Hit();
    }
    Move();
}

void Unit_tower_balloonbomb_bullet::Move() {
    timeElapsed += speed * steps::Game_dt();
    const float length = engine::Vec2::Distance(start, end);
    const float t = length > 0 ? steps::Clamp01(timeElapsed / length) : 1.0f;
    const engine::Vec2 next = engine::Vec2::Lerp(start, end, t);
    if (engine::Vec2::Distance(next, end) < dis_trigger_end) return Hit();
    bullet->SetPosition({next, bullet->position().z});
}

void Unit_tower_balloonbomb_bullet::Hit() {
    const engine::Vec3 here = bullet ? bullet->position() : engine::Vec3{end, 0};
    if (tower) tower->Hit_splash(here.x, here.y);
    steps::Explosion(here);
    SelfDestroy();
}

void Unit_tower_balloonbomb_bullet::SelfDestroy() {
    steps::Self_destroy(*this, bullet);
}

void Unit_tower_balloonbomb_bullet::OnDestroy() {
    if (bullet) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm
