#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;
class Enemy;

// The ground spike (unit 6): enemies walk onto it (it carves no obstacle); once its cooldown is
// over it stabs every targetable enemy overlapping its own footprint "col_unit".
// An enemy with several colliders in the area is hit once per collider.
class Unit_tower_groundSpike : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Strikes when ready and the area holds a targetable enemy; resets the cooldown then.
    void Attack();
    // Plays the stab and its sound, then hits each listed enemy in list order.
    void Shoot(const std::vector<Enemy*>& enemies);
    // The standard hit (damage kind "groundspike") and the hit effect.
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
