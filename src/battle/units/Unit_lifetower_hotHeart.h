#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Enemy;
class Lifetower;

// The hot-heart life tower (101): its homing fire bolts burst over a fixed radius of 30 around
// the target, the damage falling off from the full hit at the centre to a tenth at the rim.
class Unit_lifetower_hotHeart : public engine::Component {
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
    // Creates and launches one bolt at the current target.
    void Make_bullet();
    // The burst around the current target: one critical roll for the whole burst, then
    // "fire" damage to every targetable enemy within 30, scaled by its distance.
    void Hit_splash();

    static constexpr float kBurstRadius = 30;  // world units, not a stat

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
    engine::Ref<Lifetower> lifetower;
    engine::Ref<engine::GameObject> trShoot;
    engine::Ref<engine::anim::Animator> anim;
};

// One bolt in flight, on the life tower's object: it chases the tower's current target's
// hit-box point without turning and hits within 1 unit; it vanishes when the tower or its
// target is gone.
class Unit_lifetower_hotHeart_bullet : public engine::Component {
  public:
    // Takes the bolt object (already placed under "layout/bullet") and links the tower.
    void Init(engine::GameObject& obj);
    void Update() override;
    // The tower's hit, then the bolt ends.
    void Hit();
    // Destroys the bolt object and this component.
    void SelfDestroy();
    void OnDestroy() override;

    engine::Ref<Unit_lifetower_hotHeart> tower;
    engine::Ref<engine::GameObject> bullet;
};

}  // namespace qm
