#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace qm {

class Unit_tower_crossbow;

// On the bolt object: hands every enemy hitbox the bolt enters to the tower's hit, once per
// entry.
class Unit_tower_crossbow_bullet_collider_trigger : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Ref<Unit_tower_crossbow> tower;
};

}  // namespace qm
