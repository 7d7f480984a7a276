#pragma once

#include "engine/Component.h"

namespace qm {

// A card of the base camp's pending units: reads its unique id back from its name when it
// first becomes active, draws itself and opens the take-item dialog when pressed.
class Lobby_basecamp_unit_temp_item : public engine::Component {
  public:
    void Awake() override;
    void Press();
    void OnDestroy() override;

    int unique_id = -1;
    int tower_id = -1;
};

}  // namespace qm
