#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;
class Enemy;

// The crossbow tower (unit 29): watches the box "col_hit" in front of it and, once its
// cooldown is over and a targetable enemy stands in the box, fires one bolt along its facing.
// The bolt pierces every enemy it passes and ends at the edge of the field.
class Unit_tower_crossbow : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Fires when ready and the box holds a targetable enemy; resets the cooldown then.
    void Attack();
    // Plays the shot and makes one bolt (the hit list only tells that there was a target).
    void Shoot();
    // One bolt from "sprite/pin/body/pos_shoot", its component on this object.
    void Make_bullet();
    // One bolt's damage to one enemy (damage kind "crossbow") and the hit effect.
    void Hit(Enemy& enemy);

    float cool_atk() const;
    float range() const;
    float atk() const;
    float bullet_speed() const;

    bool isActive = false;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::GameObject> trShoot;
};

}  // namespace qm
