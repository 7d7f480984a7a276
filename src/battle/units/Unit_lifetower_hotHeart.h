#pragma once

#include "battle/units/Homing_shooter.h"

namespace qm {

// The hot-heart life tower (101): its homing fire bolts burst over a fixed radius of 30 around
// the target, the damage falling off from the full hit at the centre to a tenth at the rim.
class Unit_lifetower_hotHeart : public Homing_shooter<Unit_lifetower_hotHeart, Lifetower_owner> {
  public:
    static constexpr Homing_traits kHoming = Lifetower_bolt("new/bullet/101", "shoot_fireball");

    // The burst around the current target: one critical roll for the whole burst, then
    // "fire" damage to every targetable enemy within 30, scaled by its distance.
    void Hit_splash();

    static constexpr float kBurstRadius = 30;  // world units, not a stat
};

// One bolt in flight, on the life tower's object: it chases the tower's current target's
// hit-box point without turning and hits within 1 unit; it vanishes when the tower or its
// target is gone.
using Unit_lifetower_hotHeart_bullet = Homing_bullet<Unit_lifetower_hotHeart>;

}  // namespace qm
