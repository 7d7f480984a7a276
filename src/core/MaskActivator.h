#pragma once

#include "engine/Component.h"

namespace qm {

// Switches on the interface mask of its object when it starts (layouts keep it off while
// they are edited).
class MaskActivator : public engine::Component {
  public:
    void Start() override;
};

}  // namespace qm
