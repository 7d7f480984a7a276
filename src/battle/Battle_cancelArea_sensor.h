#pragma once

#include "engine/Component.h"

// Keeps the deck and the cancel area in step with the floating unit: while a card is
// lifted, the cancel area shows when a copy floats and the deck comes back once it is gone.
// On the service host while a battle runs.
namespace qm {

class Battle_cancelArea_sensor : public engine::Component {
  public:
    void Update() override;
};

}  // namespace qm
