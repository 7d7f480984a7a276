#pragma once

#include "battle/units/Homing_shooter.h"

namespace qm {

// The arrow tower (unit 0): keeps one target, turns its head to it and shoots a homing arrow
// at it every cooldown; the arrow deals the standard "bow" hit. The model of the
// search-then-shoot towers.
class Unit_tower_arrow : public Homing_shooter<Unit_tower_arrow, Unit_owner> {
  public:
    static constexpr Homing_traits kHoming{
        .bullet = "new/bullet/0",
        .shootSfx = "shoot_bow",
        .shootPath = "sprite/body/pivot/head/pos_shoot",
        .pivotPath = "sprite/body/pivot",
        .bulletSpeed = 150,
        .hitDistance = 10,
        .turnsBullet = true,
        .aimsAtHitbox = true,
    };

    // The standard hit on the current target with the damage kind "bow".
    void Hit();

    engine::Ref<engine::GameObject> trPivot;
};

// One arrow in flight, on the tower's object: it chases the tower's current target's hit-box
// point and hits within 10 units; it vanishes when the tower or its target is gone.
using Unit_tower_arrow_bullet = Homing_bullet<Unit_tower_arrow>;

}  // namespace qm
