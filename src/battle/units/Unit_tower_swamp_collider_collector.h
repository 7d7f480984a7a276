#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace qm {

class Enemy;
class Unit_tower_swamp;

// On the swamp's child "col_slow": the enemies now inside the area (by their body collider
// "col"), without duplicates; entries and exits go to the swamp.
class Unit_tower_swamp_collider_collector : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Ref<Unit_tower_swamp> swamp;
    std::vector<engine::Ref<Enemy>> overlap_enemies;
};

}  // namespace qm
