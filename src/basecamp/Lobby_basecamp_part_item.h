#pragma once

#include "engine/Component.h"

namespace qm {

// A card of the base camp's part list: reads its unique id back from its name when it first
// becomes active, draws itself and opens the part's detail when pressed.
class Lobby_basecamp_part_item : public engine::Component {
  public:
    void Awake() override;
    void Press();
    void OnDestroy() override;

    int unique_id = -1;
    int part_id = -1;
};

}  // namespace qm
