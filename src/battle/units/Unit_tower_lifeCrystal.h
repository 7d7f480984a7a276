#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;

// The life crystal (unit 2): attacks nothing. Every cooldown of game time it sends an orb
// from its shoot point to the battle's experience display, and the orb adds produce_life
// battle experience when it arrives.
class Unit_tower_lifeCrystal : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Plays the production, sends one orb and restarts the cooldown.
    void Make_exp();
    // One orb from the shoot point, its component on this object.
    void Make_bullet();

    float cool_atk() const;
    float produce_life() const;

    bool isActive = false;
    float cool_attack_timer = 0;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::GameObject> trShoot;
};

}  // namespace qm
