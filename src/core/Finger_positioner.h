#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

// Keeps its object (a pointing finger) at the world position of a followed object, every
// frame once Set_position has named it.
class Finger_positioner : public engine::Component {
  public:
    // Follows `target` from now on (placed there at once).
    void Set_position(engine::GameObject& target);
    void Update() override;

    bool isTracking = false;
    engine::Ref<engine::GameObject> trTarget;
};

}  // namespace qm
