#pragma once

#include "battle/units/Homing_shooter.h"

namespace qm {

// The light-crystal life tower (100): a search-then-shoot tower without a head that shoots
// homing bolts with the standard "bow" hit.
class Unit_lifetower_lightCrystal : public Homing_shooter<Unit_lifetower_lightCrystal, Lifetower_owner> {
  public:
    static constexpr Homing_traits kHoming = Lifetower_bolt("new/bullet/100", "shoot_bow");

    // The standard hit on the current target with the damage kind "bow".
    void Hit();
};

// One bolt in flight, on the life tower's object: it chases the tower's current target's
// hit-box point without turning and hits within 1 unit; it vanishes when the tower or its
// target is gone.
using Unit_lifetower_lightCrystal_bullet = Homing_bullet<Unit_lifetower_lightCrystal>;

}  // namespace qm
