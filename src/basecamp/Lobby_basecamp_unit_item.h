#pragma once

#include "engine/Component.h"

namespace qm {

// A card of the base camp's unit list: one unit of the sheet, repainted on each redraw.
class Lobby_basecamp_unit_item : public engine::Component {
  public:
    // Keeps the unit id and wires the card's click.
    void Init(int id);
    // Repaints icon, ownership, grade, deck mark and part marks.
    void SetUI();
    void Press();
    void OnDestroy() override;

    int tower_id = -1;
};

}  // namespace qm
