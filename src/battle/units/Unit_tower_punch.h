#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;
class Enemy;

// The punch tower (unit 28): once its cooldown is over it knocks back and hits every targetable
// enemy in the box "col_hit" in front of it, each pushed straight away from the tower.
// An enemy with several colliders in the area is hit once per collider.
class Unit_tower_punch : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Strikes when ready and the area holds a targetable enemy; resets the cooldown then.
    void Attack();
    // Plays the punch (no sound), then hits each listed enemy in list order.
    void Shoot(const std::vector<Enemy*>& enemies);
    // Unless the enemy is gone or untargetable: the push away from the tower, the standard hit
    // (damage kind "punch") and the hit effect.
    void Hit(Enemy& enemy);

    float cool_atk() const;
    float atk() const;

    bool isActive = false;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
};

}  // namespace qm
