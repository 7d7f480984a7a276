#pragma once

#include "battle/units/Area_striker.h"

namespace qm {

// The punch tower (unit 28): once its cooldown is over it knocks back and hits every targetable
// enemy in the box "col_hit" in front of it, each pushed straight away from the tower.
// An enemy with several colliders in the area is hit once per collider.
class Unit_tower_punch : public Area_striker<Unit_tower_punch> {
  public:
    static constexpr std::string_view kArea = "col_hit";
    static constexpr std::string_view kShootSfx = "";

    // Unless the enemy is gone or untargetable: the push away from the tower, the standard hit
    // (damage kind "punch") and the hit effect.
    void Hit(Enemy& enemy);

    float atk() const;
};

}  // namespace qm
