#pragma once

#include "battle/units/Producer.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace qm {

// The gem rock (unit 22): attacks nothing. Every cooldown of game time it asks the backend to
// add produce_gem gems to the player's balance and, once the backend took them, shows a small
// gem popup over the rock. The cooldown restarts when the request starts, so requests of one
// rock may overlap.
class Unit_tower_gemRock : public Producer<Unit_tower_gemRock> {
  public:
    // Plays the production, starts the gem request without waiting for it and restarts the
    // cooldown.
    void Make_gem();
    static constexpr auto kProduce = &Unit_tower_gemRock::Make_gem;
    // The gem request of one production; the popup shows only when the backend took the gems
    // and the rock is still there.
    static engine::Task<void> Make_bullet(engine::Ref<Unit_tower_gemRock> self, int amount);

    int produce_gem() const;
};

}  // namespace qm
