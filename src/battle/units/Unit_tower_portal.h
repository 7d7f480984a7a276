#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;
class Enemy;

// The portal (unit 16): does no damage. Once its cooldown is over it sends up to
// bullet_count of the enemies standing in the box "col_hit" in front of it back to a random
// spawn point each, where they walk to the base again. Enemies resistant to portals are never
// taken.
class Unit_tower_portal : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Fires when ready and the box holds a targetable, not portal-resistant enemy.
    void Attack();
    // Plays the portal and teleports the listed enemies in order, at most bullet_count.
    void Shoot(const std::vector<Enemy*>& enemies);
    // The teleport of one enemy to a spawn point drawn for it (nothing when it is gone or
    // untargetable).
    void Hit(Enemy& enemy);

    float cool_atk() const;
    int bullet_count() const;

    bool isActive = false;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
};

}  // namespace qm
