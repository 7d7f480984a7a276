#pragma once

#include "engine/Component.h"

namespace qm {

// Moves its object to the world origin as soon as it is created.
class PositionCenterer : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace qm
