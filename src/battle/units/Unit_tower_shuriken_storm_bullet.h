#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace qm {

class Unit_tower_shuriken_storm;

// One shuriken, on the shuriken object itself: it spins and flies straight until it has
// flown the tower's range from its start (or its last bounce), hits the first targetable
// enemy hitbox it enters and may then bounce on to a random enemy nearby, for at most three
// hits. Contacts with enemies it may not hit are passed through, so such an enemy never
// uses up a shuriken's flight. Without its tower it ends in its next frame.
class Unit_tower_shuriken_storm_bullet : public engine::Component {
  public:
    // Names and parents the shuriken, takes the tower's bullet_speed and a flight direction
    // (normalised; the zero vector when shorter than 0.00001).
    void Init(Unit_tower_shuriken_storm& tower, float x, float y);
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Destroys the shuriken object (at the end of the frame).
    void SelfDestroy();

    engine::Ref<Unit_tower_shuriken_storm> tower;
    float bullet_speed = 0;
    engine::Ref<engine::GameObject> trPivot;         // "sprite", spins
    engine::Ref<engine::GameObject> trPivot_shadow;  // "shadow", spins
    engine::Vec2 dir{};
    int hitCount = 0;
    engine::Vec2 pos_start{};
    bool isTargeted = false;

  private:
    // After a hit: the end of the shuriken, or its bounce.
    void After_hit();
};

}  // namespace qm
