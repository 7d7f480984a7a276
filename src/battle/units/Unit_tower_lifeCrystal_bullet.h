#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace qm {

class Unit_tower_lifeCrystal;

// One experience orb in flight. The component sits on the life crystal's object (a removed
// crystal takes its orbs, and their experience, with it) and moves the separate orb object
// to 30 units above the experience display, faster every rendered frame; the battle's pause
// does not stop it.
class Unit_tower_lifeCrystal_bullet : public engine::Component {
  public:
    // Takes the orb object: parents it under "layout/bullet" and starts its flight.
    void Init(engine::GameObject& obj);
    void Update() override;
    void OnDestroy() override;

    // The arrival: adds the crystal's current produce_life to the battle's experience, then
    // removes the orb.
    void Hit();

    engine::Ref<Unit_tower_lifeCrystal> tower;
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<engine::GameObject> trExp;
    float exp_speed = 10;  // world units per second, × 1.07 per rendered frame
    engine::Vec2 pos_exp{};
    bool isActive = false;
};

}  // namespace qm
