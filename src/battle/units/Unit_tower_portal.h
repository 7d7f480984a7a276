#pragma once

#include <vector>

#include "battle/units/Area_striker.h"

namespace qm {

// The portal (unit 16): does no damage. Once its cooldown is over it sends up to
// bullet_count of the enemies standing in the box "col_hit" in front of it back to a random
// spawn point each, where they walk to the base again. Enemies resistant to portals are never
// taken.
class Unit_tower_portal : public Area_striker<Unit_tower_portal> {
  public:
    static constexpr std::string_view kArea = "col_hit";
    static constexpr std::string_view kShootSfx = "shoot_portal";

    // Enemies resistant to portals are never taken.
    static bool Takes(const Enemy& enemy);
    // Plays the portal and teleports the listed enemies in order, at most bullet_count.
    void Shoot(const std::vector<Enemy*>& enemies);
    // The teleport of one enemy to a spawn point drawn for it (nothing when it is gone or
    // untargetable).
    void Hit(Enemy& enemy);

    int bullet_count() const;
};

}  // namespace qm
