#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;
class Enemy;

// The light watch (unit 1): when its cooldown is over it fires a short-lived beam from
// "sprite/pos_shoot" towards the nearest enemy in range; the beam gathers every enemy hitbox
// it touches for 0.5 s of game time and then hits each of those enemies once. A ready moment
// with a target always costs a full cooldown, even when the shot is withheld.
class Unit_tower_lightWatch : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // At a ready moment: searches when there is no target in range, then shoots at the
    // target (if any) and restarts the cooldown.
    void Attack();
    // The circle search around the tower's own position.
    void Search_target();
    // The 2D distance from the tower to the target is at most range.
    bool IsTargetInRange() const;
    // Fires at an uncloaked target in range, else drops it.
    void Shoot();
    // One beam at the muzzle, turned towards the target.
    void Make_bullet();
    // One standard hit (damage kind "bow") on each listed enemy that still exists and is
    // targetable, in list order.
    void Hit(const std::vector<engine::Ref<Enemy>>& enemies);

    float cool_atk() const;
    float range() const;
    float atk() const;

    bool isActive = false;
    engine::Ref<Enemy> enemy;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::GameObject> trShoot;
    // The beam template "new/bullet/1", looked up once at start.
    engine::Ref<const engine::GameObject> beam;
};

}  // namespace qm
