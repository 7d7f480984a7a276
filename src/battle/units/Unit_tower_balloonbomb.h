#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Enemy;
class Unit;

// The balloon bomb (unit 11): whenever its cooldown is ready it takes the nearest enemy
// around its centre and sends a balloon in a straight line to where that enemy stood; the
// balloon bursts near any enemy on its way or at its landing point, hurting every enemy in
// `splash_radius`, with a double-damage chance and a critical chance on top.
class Unit_tower_balloonbomb : public engine::Component {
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
    // Launches one balloon at the target.
    void Make_bullet();
    // The splash of one balloon at a world point: fall-off "balloonbomb" damage to every
    // targetable enemy collider within `splash_radius`, doubled by the double chance and
    // doubled again by the critical chance.
    void Hit_splash(float x, float y);

    float cool_atk() const;
    float range() const;
    float atk() const;
    float splash_radius() const;
    float bullet_speed() const;
    float atk_double_chance() const;
    float critical_rate() const;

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

// One balloon, on the tower's object: it flies straight from the muzzle to the landing point
// (in range / bullet_speed seconds for any point within range) and, while its tower has a
// target, bursts within 5 of any enemy or within 1 of the landing point; without a target it
// only flies on. It vanishes without a burst when the tower is gone.
class Unit_tower_balloonbomb_bullet : public engine::Component {
  public:
    // Takes the balloon object (already placed under "layout/bullet") and aims it at `target`.
    void Init(engine::GameObject& obj, engine::Vec2 target);
    void Update() override;
    // The splash, explosion, sound and camera shake where the balloon is; the balloon ends.
    void Hit();
    // Destroys the balloon object and this component.
    void SelfDestroy();
    void OnDestroy() override;

    engine::Ref<Unit_tower_balloonbomb> tower;
    engine::Ref<engine::GameObject> bullet;
    float speed = 0;    // units per second along the ground line
    float height = 20;  // kept with the shell's fields; the balloon flies straight
    float dis_trigger_enemy = 5;
    float dis_trigger_end = 1;
    engine::Vec2 start{};
    engine::Vec2 end{};
    float timeElapsed = 0;  // ground distance covered so far

  private:
    void Move();
};

}  // namespace qm
