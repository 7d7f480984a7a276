#pragma once

#include "battle/units/Area_striker.h"

namespace qm {

// The ground spike (unit 6): enemies walk onto it (it carves no obstacle); once its cooldown is
// over it stabs every targetable enemy overlapping its own footprint "col_unit".
// An enemy with several colliders in the area is hit once per collider.
class Unit_tower_groundSpike : public Area_striker<Unit_tower_groundSpike> {
  public:
    static constexpr std::string_view kArea = "col_unit";
    static constexpr std::string_view kShootSfx = "shoot_groundspike";

    // The standard hit (damage kind "groundspike") and the hit effect.
    void Hit(Enemy& enemy);

    float atk() const;
};

}  // namespace qm
