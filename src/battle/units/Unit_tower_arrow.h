#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Enemy;
class Unit;

// The arrow tower (unit 0): keeps one target, turns its head to it and shoots a homing arrow
// at it every cooldown; the arrow deals the standard "bow" hit. The model of the
// search-then-shoot towers.
class Unit_tower_arrow : public engine::Component {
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
    // The standard hit on the current target with the damage kind "bow".
    void Hit();

    float cool_atk() const;
    float range() const;
    float atk() const;
    float bullet_speed() const;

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

// One arrow in flight, on the tower's object: it chases the tower's current target's hit-box
// point and hits within 10 units; it vanishes when the tower or its target is gone.
class Unit_tower_arrow_bullet : public engine::Component {
  public:
    // Takes the arrow object (already placed under "layout/bullet") and links the tower.
    void Init(engine::GameObject& obj);
    void Update() override;
    // The tower's hit, then the arrow ends.
    void Hit();
    // Destroys the arrow object and this component.
    void SelfDestroy();
    void OnDestroy() override;

    engine::Ref<Unit_tower_arrow> tower;
    engine::Ref<engine::GameObject> bullet;
};

}  // namespace qm
