#pragma once

#include "battle/units/Homing_shooter.h"

namespace qm {

// The ice arrow tower (unit 3): the arrow tower's twin whose arrows aim at the enemy's own
// position and stun it after the standard "bow" hit.
class Unit_tower_arrow_ice : public Homing_shooter<Unit_tower_arrow_ice, Unit_owner> {
  public:
    static constexpr Homing_traits kHoming{
        .bullet = "new/bullet/3",
        .shootSfx = "shoot_bow",
        .shootPath = "sprite/body/pivot/head/pos_shoot",
        .pivotPath = "sprite/body/pivot",
        .bulletSpeed = 130,
        .hitDistance = 10,
        .turnsBullet = true,
        .aimsAtHitbox = false,
    };

    // The standard "bow" hit on the current target, then its stun, effect and sound.
    void Hit();
    float stun() const;

    engine::Ref<engine::GameObject> trPivot;
};

// One ice arrow in flight, on the tower's object: it chases the tower's current target's
// position and hits within 10 units; it vanishes when the tower or its target is gone.
using Unit_tower_arrow_ice_bullet = Homing_bullet<Unit_tower_arrow_ice>;

}  // namespace qm
