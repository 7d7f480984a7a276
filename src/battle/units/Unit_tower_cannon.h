#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Enemy;
class Unit;

// The cannon (unit 7): whenever its cooldown is ready it takes the nearest enemy around its
// centre and lobs one shell on an arc to where that enemy stood; the shell bursts there and
// hurts every enemy in `splash_radius`, less towards the rim.
class Unit_tower_cannon : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The circle search around `trCenter`; sets `enemy`.
    void Search_target();
    // The target lies within `range` of `trCenter` (2D, inclusive).
    bool IsTargetInRange() const;
    // Fires at the target unless it is cloaked (then the target is dropped).
    void Shoot();
    // Launches one shell at the target with its muzzle flash and sound.
    void Make_bullet();
    // The fall-off splash of one shell at a world point: "cannon" damage to every targetable
    // enemy collider within `splash_radius`, a critical hit doubling the full damage.
    void Hit_splash(float x, float y);

    float cool_atk() const;
    float range() const;
    float atk() const;
    float splash_radius() const;
    float bullet_speed() const;

    bool isActive = false;
    engine::Ref<Enemy> enemy;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    float cool_search = 0.5f;  // kept with the common fields; the cannon has no search timer
    float cool_search_timer = 0;
    bool isReadySearch = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::GameObject> trShoot;
    engine::Ref<engine::GameObject> trCenter;
    engine::Ref<engine::anim::Animator> anim;
    engine::Vec2 pos_splash{};  // the last splash centre (a debugging aid)

  private:
    void Attack();
    engine::Vec3 Centre() const;
};

// One cannon shell, on the tower's object: it flies on an arc of height 20 from the muzzle to
// the landing point, in range / bullet_speed seconds for any landing point within range,
// and bursts there; it vanishes without a burst when the tower is gone.
class Unit_tower_cannon_bullet : public engine::Component {
  public:
    // Takes the shell object (already placed under "layout/bullet") and aims it at `target`.
    void Init(engine::GameObject& obj, engine::Vec2 target);
    void Update() override;
    // The splash, explosion, sound and camera shake at the landing point; the shell ends.
    void Hit();
    // Destroys the shell object and this component.
    void SelfDestroy();
    void OnDestroy() override;

    engine::Ref<Unit_tower_cannon> tower;
    engine::Ref<engine::GameObject> bullet;
    float speed = 0;  // units per second along the ground line
    float height = 20;
    engine::Vec2 start{};
    engine::Vec2 end{};
    float timeElapsed = 0;  // ground distance covered so far
};

}  // namespace qm
