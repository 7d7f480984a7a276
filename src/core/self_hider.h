#pragma once

#include "engine/Component.h"

namespace qm {

// Deactivates its object when it starts: for objects a layout keeps ready but hidden.
class self_hider : public engine::Component {
  public:
    void Start() override;
};

}  // namespace qm
