/*
 * Runs a soldier that throws a boomerang along a closed loop, with the damage dealt by contact.
 * Update runs the cooldown, searches and calls Shoot, which starts the Throw coroutine; after a
 * short wind-up that spawns the projectile and links its flight component to the soldier. The
 * flight component moves the projectile out and back between two points fixed at launch, while a
 * trigger on the projectile reports the enemies it touches to the soldier's Hit.
 */
#include "battle/units/Unit_soldier_bumerang.h"

#include <cmath>

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_mover.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "playerdata/Sound.h"

namespace qm {

namespace steps = Behaviour_steps;

void Unit_soldier_bumerang::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    trShoot = engine::Find(gameObject(), "sprite/root/soldier/pos_shoot");
    anim = steps::Find_animator(gameObject());
}

void Unit_soldier_bumerang::Update() {
    if (!isActive || Battle::isPause) return;
    steps::Cooldown_step(*this);
    // A soldier on the move carries a mover and does not attack; its cooldown still runs.
    if (!isReadyShoot || gameObject().GetComponent<Unit_mover>()) return;
    // False means the query found no colliders. True does not promise a usable target, hence the
    // separate check of `enemy` and its range before the shot.
    if (!Search_target()) return;
    if (enemy && IsTargetInRange()) Shoot();
}

void Unit_soldier_bumerang::OnDestroy() {
    enemy.Reset();
    unit.Reset();
    trShoot.Reset();
    anim.Reset();
}

void Unit_soldier_bumerang::SetAnimation_run() {
    if (anim) anim->SetInteger("stateId", 1);
}

void Unit_soldier_bumerang::SetAnimation_idle() {
    if (anim) anim->SetInteger("stateId", 0);
}

void Unit_soldier_bumerang::SetSprite_dir(float to_x, float) {
    engine::GameObject* sprite = engine::Find(gameObject(), "sprite/root/soldier");
    if (!sprite) return;
    // Mirrors the sprite when the target is to the left: from x 50 to x 30 the difference is -20,
    // so the x scale becomes -1. An equal x faces right.
    const bool left = to_x - gameObject().position().x < 0;
    sprite->SetLocalScale(left ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
}

// Picks the farthest targetable enemy in range, not the nearest, which gives the boomerang a long
// path. With range 10 and enemies at 4 and 9, the squares 16 and 81 both pass the limit of 100 and
// 81 wins.
bool Unit_soldier_bumerang::Search_target() {
    const engine::Vec2 here = gameObject().position().xy();
    const float r = range();
    const std::vector<engine::Collider*> hits = steps::Query_enemies(here, r);
    if (hits.empty()) return false;
    const int owner = steps::Owner_id(unit);
    float best = 0;
    Enemy* kept = nullptr;
    for (engine::Collider* c : hits) {
        Enemy* e = steps::Enemy_of(*c);
        if (!e || !steps::isTargetable(*e, owner)) continue;
        const float sqr = (c->gameObject().position().xy() - here).SqrLength();
        if (sqr <= r * r && sqr > best) {
            best = sqr;
            kept = e;
        }
    }
    // When no candidate qualifies, the previous `enemy` is left as it was.
    if (kept) enemy = kept;
    return true;
}

bool Unit_soldier_bumerang::IsTargetInRange() const {
    return steps::IsInRange(gameObject().position(), enemy, range());
}

void Unit_soldier_bumerang::Shoot() {
    if (!enemy) return;
    // A cloaked target is dropped before the cooldown is reset, so this attempt costs nothing.
    if (enemy->isCloaking) {
        enemy = nullptr;
        return;
    }
    const engine::Vec3 target = enemy->gameObject().position();
    SetSprite_dir(target.x, target.y);
    steps::Play_shoot(anim, false);
    throwRoutine = StartRoutine(Throw());
    // Reset here and not at the end of the wind-up, so that Update does not start another throw
    // while Throw is still waiting.
    steps::Reset_cooldown(*this);
    Sound::Playsfx("shoot_bumerang");
}

engine::Task<void> Unit_soldier_bumerang::Throw() {
    co_await engine::wait_game(0.2);
    // A target lost during the wind-up costs the cooldown and throws nothing.
    if (!enemy) co_return;
    const engine::Vec3 from = trShoot ? trShoot->position() : gameObject().position();
    const engine::Vec2 dir = enemy->gameObject().position().xy() - gameObject().position().xy();
    engine::GameObject* obj =
        steps::Spawn_projectile("new/bullet/26", from, steps::Angle_of(dir), v::default_size);
    // Init reads the soldier's `enemy` for the far end of the flight, so it has to run before the
    // link is cleared below.
    if (obj) gameObject().AddComponent<Unit_soldier_bumerang_bullet>().Init(*obj);
    // The next throw searches anew.
    enemy = nullptr;
}

// Called for each enemy the boomerang touches, which need not be the one it was thrown at.
void Unit_soldier_bumerang::Hit(Enemy& target) {
    if (!target.IsAlive() || !steps::isTargetable(target, steps::Owner_id(unit))) return;
    const float damage = atk();
    if (steps::Roll_below(steps::Critical_rate(unit)))
        target.TakeDamage(damage * 2, "critical", "bumerang");
    else
        target.TakeDamage(damage, "normal", "bumerang");
    steps::Make_fx("new/fx/fx_hit", target.gameObject().position(), v::default_size, 1);
}

float Unit_soldier_bumerang::cool_atk() const {
    return steps::Stat(unit, &Unit_stat::cool_atk, 1000);
}
float Unit_soldier_bumerang::range() const {
    return steps::Stat(unit, &Unit_stat::range, 0);
}
float Unit_soldier_bumerang::atk() const {
    return steps::Stat(unit, &Unit_stat::atk, 0);
}
float Unit_soldier_bumerang::bullet_speed() const {
    return steps::Stat(unit, &Unit_stat::bullet_speed, 100);
}

void Unit_soldier_bumerang_bullet::Init(engine::GameObject& obj) {
    bullet = obj;
    soldier = gameObject().GetComponent<Unit_soldier_bumerang>();
    engine::Vec3 from = obj.position();
    if (soldier && soldier->trShoot) from = soldier->trShoot->position();
    pos_start = from.xy();
    obj.SetPosition({pos_start, 0});
    // Copied once: the flight goes to where the enemy stood at launch and does not follow it.
    if (soldier && soldier->enemy) pos_target = soldier->enemy->gameObject().position().xy();
    rotationToTarget = steps::Angle_of(pos_target - pos_start);
    // The path is rotated towards the target, which would turn the bulge over between left and
    // right throws. Flipping the sign for targets on the right keeps the outward leg on the same
    // vertical side for both.
    if (pos_target.x - pos_start.x > 0) arcHeight = -arcHeight;
    obj.AddComponent<Unit_tower_bumerang_bullet_collider_trigger>().soldier = soldier;
}

void Unit_soldier_bumerang_bullet::FixedUpdate() {
    if (IsBeingDestroyed()) return;
    if (!bullet || !soldier) return SelfDestroy();
    // The boomerang reads the stat component straight, without the soldier's fall-back.
    const float speed = soldier->unit && soldier->unit->stat ? soldier->unit->stat->bullet_speed() : 0;
    const float t = static_cast<float>(engine::Time::fixedDeltaTime());
    // Progress is the fraction of one leg, not a distance, so near and far throws take equally
    // long at the same speed. At speed 0 it stays at 0 and the boomerang waits at its start.
    journeyProgress += t / totalTravelTime * speed * speedModifier;
    bool placeAtStart = false;
    if (journeyProgress >= 1) {
        journeyProgress = 1;
        // The end of the way out restarts progress for the way back; the end of the way back
        // destroys the projectile. It returns to the launch point even if the soldier has moved
        // since.
        if (!goingToTarget) return SelfDestroy();
        journeyProgress = 0;
        goingToTarget = false;
    } else if (journeyProgress == 0 && goingToTarget) {
        placeAtStart = true;
    }
    if (placeAtStart) {
        bullet->SetPosition({pos_start, 0});
    } else {
        constexpr float kPi = 3.14159265358979323846f;
        const float p = journeyProgress;
        const engine::Vec2 c = (pos_start + pos_target) * 0.5f;
        const float h = engine::Vec2::Distance(pos_start, pos_target) * 0.5f;
        // Half an ellipse around the midpoint, then rotated. For start (0,0), target (100,0) and
        // rotation 0, c is (50,0) and h is 50: progress 0 gives c - o = (0,0) and progress 1 gives
        // (100,0). The way back uses c + o, which runs from target to start on the opposite side.
        const engine::Vec2 local{h * std::cos(kPi * p), std::sin(kPi * p) * arcHeight};
        const float a = rotationToTarget * engine::kDegToRad;
        const engine::Vec2 o{local.x * std::cos(a) - local.y * std::sin(a),
                             local.x * std::sin(a) + local.y * std::cos(a)};
        bullet->SetPosition({goingToTarget ? c - o : c + o, 0});
    }
    // The spin grows by a fixed amount per physics step, whatever the flight speed.
    rotateValue += 30;
    bullet->SetRotation(rotateValue);
}

void Unit_soldier_bumerang_bullet::SelfDestroy() {
    steps::Self_destroy(*this, bullet);
}

void Unit_soldier_bumerang_bullet::OnDestroy() {
    if (bullet) engine::Destroy(*bullet);
    bullet.Reset();
    soldier.Reset();
}

void Unit_tower_bumerang_bullet_collider_trigger::OnTriggerEnter(engine::Collider& other) {
    // Only colliders on objects named "hitbox" count, which keeps an enemy's other colliders from
    // adding hits. No record of past victims is kept, so an enemy entered again on the way back is
    // hit again.
    if (!soldier || other.gameObject().name() != "hitbox") return;
    Enemy* e = steps::Enemy_of(other);
    if (e) soldier->Hit(*e);
}

}  // namespace qm
