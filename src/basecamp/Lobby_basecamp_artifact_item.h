#pragma once

#include "engine/Component.h"

namespace qm {

// A card of the base camp's owned artifacts: icon, grade and deck mark; opens the artifact's
// detail when pressed.
class Lobby_basecamp_artifact_item : public engine::Component {
  public:
    // Keeps the artifact id, wires the card's click and draws the card.
    void Init(int item_id);
    void Press();
    void OnDestroy() override;

    int id = -1;
};

}  // namespace qm
