#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/anim/Animator.h"

namespace engine {
class Collider;
namespace detail {
struct StepState;
}
}  // namespace engine

namespace qm {

class Enemy;
class Unit;

// The boomerang soldier (unit 26), the one unit the player can move. While standing and
// ready it throws a boomerang at the farthest enemy in range; the boomerang flies out on one
// half of an ellipse and back on the other, hitting every enemy hit box it enters.
class Unit_soldier_bumerang : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Animator parameter "stateId" 1 (a move starts) or 0 (a move ends).
    void SetAnimation_run();
    void SetAnimation_idle();
    // Faces the sprite left when to_x lies left of the soldier, else right.
    void SetSprite_dir(float to_x, float to_y);
    // The farthest targetable enemy collider within `range` (2D) becomes the target; one
    // standing on the soldier is never taken. Answers whether the query met any collider.
    bool Search_target();
    // The target lies within `range` of the soldier (2D, inclusive).
    bool IsTargetInRange() const;
    // Drops a cloaked target (staying ready); otherwise faces it, plays "shoot", starts the
    // 0.2 s wind-up of game time and spends the cooldown.
    void Shoot();
    // One boomerang hit: the critical roll and "bumerang" damage, with the hit effect.
    void Hit(Enemy& target);

    float cool_atk() const;
    float range() const;
    float atk() const;
    float bullet_speed() const;

    bool isActive = false;
    engine::Ref<Enemy> enemy;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::GameObject> trShoot;
    engine::Ref<engine::anim::Animator> anim;

  private:
    engine::Task<void> Throw();
    std::weak_ptr<engine::detail::StepState> throwRoutine;
};

// One boomerang in flight, on the soldier's object. It moves in the fixed physics steps:
// out from the throwing point to where the target stood on one half of an ellipse (semi-axes
// half the distance and 7), back on the other half, each half lasting
// 1 / (0.015 × bullet_speed) seconds of game time, spinning 30° per step.
class Unit_soldier_bumerang_bullet : public engine::Component {
  public:
    // Takes the boomerang object, links the soldier and sets up the flight towards the
    // soldier's current target.
    void Init(engine::GameObject& obj);
    void FixedUpdate() override;
    // Destroys the boomerang object and this component.
    void SelfDestroy();
    void OnDestroy() override;

    engine::Ref<Unit_soldier_bumerang> soldier;
    engine::Ref<engine::GameObject> bullet;
    engine::Vec2 pos_start{};
    engine::Vec2 pos_target{};
    float rotateValue = 0;  // degrees
    bool goingToTarget = true;
    float journeyProgress = 0;  // 0..1 along the current half
    float arcHeight = 7;        // negated for throws to the right
    float totalTravelTime = 2;
    float speedModifier = 0.03f;
    float rotationToTarget = 0;  // degrees about z of the throw line
};

// On the boomerang object: reports each entry into an enemy's "hitbox" collider to the
// soldier.
class Unit_tower_bumerang_bullet_collider_trigger : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Ref<Unit_soldier_bumerang> soldier;
};

}  // namespace qm
