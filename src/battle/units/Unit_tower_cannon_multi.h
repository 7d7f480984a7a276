#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

class Enemy;
class Unit;

// The multi cannon (unit 30): whenever its cooldown is ready it lobs one shell at each of its
// nearest enemies, up to `bullet_count`, all in the same frame; each shell bursts where its
// enemy stood and hurts every enemy in `splash_radius` with the full damage. It keeps no
// target between frames and fires at cloaked enemies too.
class Unit_tower_cannon_multi : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Fills `enemies` with the targetable enemies around `trCenter`, one entry per collider
    // within `range`, nearest first.
    void Search_target();
    // The enemy lies within `range` of `trCenter` (2D, inclusive).
    bool IsTargetInRange(const Enemy& target) const;
    // Fires one shell at the enemy (when `range` is above 0), with its flash and sound.
    void Shoot(Enemy& target);
    // Launches one shell aimed at the enemy.
    void Make_bullet(Enemy& target);
    // The flat splash of one shell at a world point: "cannon" damage `atk` (2 × `atk` on a
    // critical roll) to every targetable enemy collider within `splash_radius`.
    void Hit_splash(float x, float y);

    float cool_atk() const;
    float range() const;
    float atk() const;
    float splash_radius() const;
    float bullet_speed() const;
    float bullet_count() const;

    bool isActive = false;
    std::vector<engine::Ref<Enemy>> enemies;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    float cool_search = 0.5f;  // kept with the common fields; the multi cannon has no search timer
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

// One multi-cannon shell, on the tower's object: the cannon shell's arc flight, watching its
// own enemy; it bursts at its landing point, also after that enemy has died.
class Unit_tower_cannon_multi_bullet : public engine::Component {
  public:
    // Takes the shell object (already placed under "layout/bullet") and aims it at `target`.
    void Init(engine::GameObject& obj, Enemy& target);
    void Update() override;
    // The flat splash, explosion, sound and camera shake at the landing point; the shell ends.
    void Hit();
    // Destroys the shell object and this component.
    void SelfDestroy();
    void OnDestroy() override;

    engine::Ref<Unit_tower_cannon_multi> tower;
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<Enemy> enemy;
    float speed = 0;  // units per second along the ground line
    float height = 20;
    engine::Vec2 start{};
    engine::Vec2 end{};
    float timeElapsed = 0;  // ground distance covered so far
};

}  // namespace qm
