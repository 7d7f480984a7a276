#pragma once

#include "engine/Component.h"

namespace qm {

// Deactivates its object once more than `duration` seconds of game time have passed after
// Init, counting only while a battle runs, then removes itself.
class SelfDeactiver : public engine::Component {
  public:
    // Starts counting from 0 towards `seconds`.
    void Init(float seconds);
    // Resets the count, deactivates the object and removes the component, at once.
    void Stop();
    void Update() override;

    float duration = 0;
    bool isTimer = false;
    float timer = 0;  // seconds counted
};

}  // namespace qm
