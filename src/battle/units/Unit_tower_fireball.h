#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;
class Enemy;

// The fireball tower (unit 8): locks the nearest enemy within its range around "pos_center"
// and, each cooldown, throws a fan of fire balls at it that fly straight, burn every enemy
// they touch ten times a second and fade out at one and a half times the range.
class Unit_tower_fireball : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The circle search around trCenter; sets enemy when it keeps a candidate.
    void Search_target();
    // The 2D distance from trCenter to the target is at most range.
    bool IsTargetInRange() const;
    // Fires at an uncloaked target in range (and resets the cooldown), else drops it and
    // stays ready.
    void Shoot();
    // One ball per bullet_count, each with its index in the fan.
    void Make_bullet();
    // One burn tick's damage to one enemy (damage kind "fire").
    void Hit(Enemy& enemy);

    float cool_atk() const;
    float range() const;
    float atk() const;
    float bullet_speed() const;
    float bullet_count() const;

    bool isActive = false;
    engine::Ref<Enemy> enemy;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    float cool_search = 0.5f;
    float cool_search_timer = 0;
    bool isReadySearch = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::GameObject> trShoot;
    engine::Ref<engine::GameObject> trCenter;
};

}  // namespace qm
