#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;

// The gem rock (unit 22): attacks nothing. Every cooldown of game time it asks the backend to
// add produce_gem gems to the player's balance and, once the backend took them, shows a small
// gem popup over the rock. The cooldown restarts when the request starts, so requests of one
// rock may overlap.
class Unit_tower_gemRock : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Plays the production, starts the gem request without waiting for it and restarts the
    // cooldown.
    void Make_gem();
    // The gem request of one production; the popup shows only when the backend took the gems
    // and the rock is still there.
    static engine::Task<void> Make_bullet(engine::Ref<Unit_tower_gemRock> self, int amount);

    float cool_atk() const;
    int produce_gem() const;

    bool isActive = false;
    float cool_attack_timer = 0;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::GameObject> trShoot;
};

}  // namespace qm
