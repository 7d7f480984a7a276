#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace qm {

class Enemies;
class Unit_tower_seekerseye;

// On the seeker's child "range": reveals each enemy with the cloaking skill while its body
// collider "col" is inside, through the wave controller's revealed list.
class Unit_tower_seekerseye_collider_collector : public engine::Component {
  public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Ref<Enemies> enemies;
    engine::Ref<Unit_tower_seekerseye> tower;
};

}  // namespace qm
