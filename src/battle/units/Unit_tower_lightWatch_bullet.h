#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace qm {

class Enemy;
class Unit_tower_lightWatch;

// The light watch's beam, on the beam object itself: it stands still, gathers for 0.5 s of
// game time every enemy whose hitbox stays in contact with it, then hands the list to the
// tower's hit (each enemy once) and fades out 0.3 s later. A beam outlives a removed tower
// for that moment and then deals no damage.
class Unit_tower_lightWatch_bullet : public engine::Component {
  public:
    // Parents the beam under "layout/bullet", remembers the tower and ends the gathering 0.5 s
    // later.
    void Init(Unit_tower_lightWatch& tower);
    void OnTriggerStay(engine::Collider& other) override;
    // The end of the gathering: the hit, then the beam object goes 0.3 s later (nothing
    // when the whole object is being destroyed).
    void OnDestroy() override;

    engine::Ref<Unit_tower_lightWatch> tower;
    std::vector<engine::Ref<Enemy>> enemies;
};

}  // namespace qm
