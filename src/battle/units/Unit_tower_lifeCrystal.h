#pragma once

#include "battle/units/Producer.h"

namespace qm {

// The life crystal (unit 2): attacks nothing. Every cooldown of game time it sends an orb
// from its shoot point to the battle's experience display, and the orb adds produce_life
// battle experience when it arrives.
class Unit_tower_lifeCrystal : public Producer<Unit_tower_lifeCrystal> {
  public:
    // Plays the production, sends one orb and restarts the cooldown.
    void Make_exp();
    static constexpr auto kProduce = &Unit_tower_lifeCrystal::Make_exp;
    // One orb from the shoot point, its component on this object.
    void Make_bullet();

    float produce_life() const;
};

}  // namespace qm
