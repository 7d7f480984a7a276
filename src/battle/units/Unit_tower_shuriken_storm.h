#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Unit;
class Enemy;

// The shuriken storm (unit 9): turns its pin 2° clockwise every rendered frame and, every
// cooldown of game time, throws two shurikens in opposite directions along the pin, whether
// or not an enemy is near. A shuriken may bounce on to a random nearby enemy after a hit, at
// most twice; bounce hits do half damage.
class Unit_tower_shuriken_storm : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Turns the pin and its shadow by 2° clockwise (per frame, whatever the game speed).
    void Rotate_pin();
    // Plays the throw, makes the two shurikens and restarts the cooldown.
    void Shoot();
    // Two shurikens at the muzzle: one along the pin's up axis, one the opposite way.
    void Make_bullet();
    // One shuriken hit: atk, halved for the bounce hits (hitCount 1 to 3), then the critical
    // roll; damage kind "fire".
    void Hit(Enemy& enemy, int hitCount);

    // Whether the unit may target flying enemies.
    bool isTarget_fly() const;
    float cool_atk() const;
    float range() const;
    float atk() const;
    float bullet_speed() const;
    float bounce_chance() const;

    bool isActive = false;
    float cool_attack_timer = 0;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::GameObject> trShoot;
    engine::Ref<engine::GameObject> trCenter;
    engine::Ref<engine::GameObject> trPivot;
    engine::Ref<engine::GameObject> trPivot_shadow;
};

}  // namespace qm
