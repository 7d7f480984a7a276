#pragma once

#include "battle/units/Homing_shooter.h"

namespace qm {

// The frost-stone life tower (102): its homing bolts stun the target for 1 s, then deal the
// standard "bow" hit.
class Unit_lifetower_frostStone : public Homing_shooter<Unit_lifetower_frostStone, Lifetower_owner> {
  public:
    static constexpr Homing_traits kHoming = Lifetower_bolt("new/bullet/102", "shoot_dagger");

    // Stuns the current target for 1 s, then the standard "bow" hit.
    void Hit();
};

// One bolt in flight, on the life tower's object: it chases the tower's current target's
// hit-box point without turning and hits within 1 unit; it vanishes when the tower or its
// target is gone.
using Unit_lifetower_frostStone_bullet = Homing_bullet<Unit_lifetower_frostStone>;

}  // namespace qm
