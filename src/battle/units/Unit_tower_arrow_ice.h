#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Enemy;
class Unit;

// The ice arrow tower (unit 3): the arrow tower's twin whose arrows aim at the enemy's own
// position and stun it after the standard "bow" hit.
class Unit_tower_arrow_ice : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The circle search around the tower; sets `enemy`.
    void Search_target();
    // The target lies within `range` of the tower (2D, inclusive).
    bool IsTargetInRange() const;
    // The shot step.
    void Shoot();
    // Creates and launches one arrow at the current target.
    void Make_bullet();
    // The standard "bow" hit on the current target, then its stun, effect and sound.
    void Hit();

    float cool_atk() const;
    float range() const;
    float atk() const;
    float bullet_speed() const;
    float stun() const;

    bool isActive = false;
    engine::Ref<Enemy> enemy;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    float cool_search = 0.5f;
    float cool_search_timer = 0;
    bool isReadySearch = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::GameObject> trPivot;
    engine::Ref<engine::GameObject> trShoot;
    engine::Ref<engine::anim::Animator> anim;
};

// One ice arrow in flight, on the tower's object: it chases the tower's current target's
// position and hits within 10 units; it vanishes when the tower or its target is gone.
class Unit_tower_arrow_ice_bullet : public engine::Component {
  public:
    // Takes the arrow object (already placed under "layout/bullet") and links the tower.
    void Init(engine::GameObject& obj);
    void Update() override;
    // The tower's hit, then the arrow ends.
    void Hit();
    // Destroys the arrow object and this component.
    void SelfDestroy();
    void OnDestroy() override;

    engine::Ref<Unit_tower_arrow_ice> tower;
    engine::Ref<engine::GameObject> bullet;
};

}  // namespace qm
