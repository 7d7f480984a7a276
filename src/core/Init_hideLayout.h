#pragma once

#include "engine/Component.h"

namespace qm {

// Hides its object as a panel (tool::HideLayout) as soon as it is created, then removes
// itself: for windows that must start off screen.
class Init_hideLayout : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace qm
