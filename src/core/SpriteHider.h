#pragma once

#include "engine/Component.h"

namespace qm {

// As soon as it is created, removes its object's sprite renderer, or its interface image
// when it has no sprite renderer, then removes itself.
class SpriteHider : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace qm
