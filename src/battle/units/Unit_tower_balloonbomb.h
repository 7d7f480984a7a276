#pragma once

#include "battle/units/Arc_shooter.h"

namespace qm {

// The balloon bomb (unit 11): whenever its cooldown is ready it takes the nearest enemy
// around its centre and sends a balloon in a straight line to where that enemy stood; the
// balloon bursts near any enemy on its way or at its landing point, hurting every enemy in
// `splash_radius`, with a double-damage chance and a critical chance on top.
class Unit_tower_balloonbomb : public Arc_shooter<Unit_tower_balloonbomb> {
  public:
    static constexpr float kBulletSpeed = 75;

    // Launches one balloon at the target.
    void Make_bullet();
    // The splash of one balloon at a world point: fall-off "balloonbomb" damage to every
    // targetable enemy collider within `splash_radius`, doubled by the double chance and
    // doubled again by the critical chance.
    void Hit_splash(float x, float y);

    float atk_double_chance() const;
    float critical_rate() const;

    engine::Ref<Enemy> enemy;
};

// One balloon, on the tower's object: it flies straight from the muzzle to the landing point
// (in range / bullet_speed seconds for any point within range) and, while its tower has a
// target, bursts within 5 of any enemy or within 1 of the landing point; without a target it
// only flies on. It vanishes without a burst when the tower is gone. (`height` stays with the
// shell's fields; the balloon flies straight.)
class Unit_tower_balloonbomb_bullet : public Splash_shot<Unit_tower_balloonbomb> {
  public:
    void Update() override;
    // The splash, explosion, sound and camera shake where the balloon is; the balloon ends.
    void Hit();

    float dis_trigger_enemy = 5;
    float dis_trigger_end = 1;

  private:
    void Move();
};

}  // namespace qm
