#pragma once

#include "engine/Component.h"

namespace qm {

// Removes its object once more than `duration` seconds of game time have passed after Init,
// counting only while a battle runs (it stands still in the lobby and goes on when a battle
// runs again). Damage numbers and speech texts use it.
class SelfHider : public engine::Component {
  public:
    // Starts counting from 0 towards `seconds`.
    void Init(float seconds);
    void Update() override;

    float duration = 0;
    bool isTimer = false;
    float timer = 0;  // seconds counted
};

}  // namespace qm
