#pragma once

#include "engine/Component.h"

namespace qm {

// Removes its object 0.5 s of game time after it starts: for short effects.
class SelfDestroyer : public engine::Component {
  public:
    static constexpr double kDelay = 0.5;
    void Start() override;
};

}  // namespace qm
