#pragma once

#include "battle/units/Arc_shooter.h"

namespace qm {

// The cannon (unit 7): whenever its cooldown is ready it takes the nearest enemy around its
// centre and lobs one shell on an arc to where that enemy stood; the shell bursts there and
// hurts every enemy in `splash_radius`, less towards the rim.
class Unit_tower_cannon : public Arc_shooter<Unit_tower_cannon> {
  public:
    static constexpr float kBulletSpeed = 75;

    // Launches one shell at the target with its muzzle flash and sound.
    void Make_bullet();
    // The fall-off splash of one shell at a world point: "cannon" damage to every targetable
    // enemy collider within `splash_radius`, a critical hit doubling the full damage.
    void Hit_splash(float x, float y);

    engine::Ref<Enemy> enemy;
};

// One cannon shell, on the tower's object: it flies on an arc of height 20 from the muzzle to
// the landing point, in range / bullet_speed seconds for any landing point within range,
// and bursts there; it vanishes without a burst when the tower is gone.
class Unit_tower_cannon_bullet : public Arc_shell<Unit_tower_cannon> {
  protected:
    bool Watched() const override { return static_cast<bool>(tower->enemy); }
};

}  // namespace qm
