#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace qm {

// On the ball object: the enemy hitboxes touching the ball now, without duplicates.
class Unit_tower_fireball_bullet_collider_collector : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::vector<engine::Ref<engine::Collider>> enemy_colliders;
};

}  // namespace qm
