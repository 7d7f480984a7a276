#pragma once

#include "engine/Component.h"

namespace qm {

// A card of the base camp's owned totems: reads its totem id back from its name when it first
// becomes active; it keeps the template's look, and a press only logs.
class Lobby_basecamp_totem_item : public engine::Component {
  public:
    void Awake() override;
    void Press();
    void OnDestroy() override;

    int item_id = -1;
};

}  // namespace qm
