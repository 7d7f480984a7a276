#pragma once

#include "battle/units/Unit_tower_seekerseye_collider_collector.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace engine {
class Collider;
}

namespace qm {

class Unit;
class Enemy;
class Enemies;
class Unit_tower_seekerseye_collider_collector;

// The seeker's eye (unit 5): does no damage. Enemies with the cloaking skill inside its range
// (the trigger of its child "range") are revealed and cannot cloak; meanwhile its eye looks at
// a randomly chosen enemy and picks another every 3 to 6 s of game time. No cooldown.
class Unit_tower_seekerseye : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Looks at a uniformly drawn live enemy and draws the next pause; "close" when there is none.
    void Search_enemy();
    // Turns the eye's up axis towards the enemy; picks one at once when there is none.
    void Rotate();

    bool isActive = false;
    engine::Ref<Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<Enemies> enemies;
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::GameObject> trPivot;
    engine::Ref<Unit_tower_seekerseye_collider_collector> collector;
    float cool_search_timer = 0;
    float cool_search = 5;
};

}  // namespace qm
