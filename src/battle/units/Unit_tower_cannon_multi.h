#pragma once

#include <vector>

#include "battle/units/Arc_shooter.h"

namespace qm {

// The multi cannon (unit 30): whenever its cooldown is ready it lobs one shell at each of its
// nearest enemies, up to `bullet_count`, all in the same frame; each shell bursts where its
// enemy stood and hurts every enemy in `splash_radius` with the full damage. It keeps no
// target between frames and fires at cloaked enemies too.
class Unit_tower_cannon_multi : public Arc_shooter<Unit_tower_cannon_multi> {
  public:
    static constexpr float kBulletSpeed = 0;

    // Fills `enemies` with the targetable enemies around `trCenter`, one entry per collider
    // within `range`, nearest first.
    void Search_target();
    // The enemy lies within `range` of `trCenter` (2D, inclusive).
    bool IsTargetInRange(const Enemy& target) const;
    // Fires one shell at the enemy (when `range` is above 0), with its flash and sound.
    void Shoot(Enemy& target);
    // Launches one shell aimed at the enemy.
    void Make_bullet(Enemy& target);
    // The flat splash of one shell at a world point: "cannon" damage `atk` (2 × `atk` on a
    // critical roll) to every targetable enemy collider within `splash_radius`.
    void Hit_splash(float x, float y);

    float bullet_count() const;

    std::vector<engine::Ref<Enemy>> enemies;

  private:
    friend class Arc_shooter<Unit_tower_cannon_multi>;
    void Attack();
};

// One multi-cannon shell, on the tower's object: the cannon shell's arc flight, watching its
// own enemy; it bursts at its landing point, also after that enemy has died.
class Unit_tower_cannon_multi_bullet : public Arc_shell<Unit_tower_cannon_multi> {
  public:
    // Takes the shell object (already placed under "layout/bullet") and aims it at `target`.
    void Init(engine::GameObject& obj, Enemy& target);
    void OnDestroy() override;

    engine::Ref<Enemy> enemy;

  protected:
    bool Watched() const override { return static_cast<bool>(enemy); }
};

}  // namespace qm
