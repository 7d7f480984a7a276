#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Task.h"

// One box card of the inventory's box tab (the object is named by the box key): the number
// owned in "count/t", the dimming cover "dis" while none is owned, and its button, which
// opens the box information dialog.
namespace qm {

class Lobby_inventory_boxes_item : public engine::Component {
  public:
    // Stores the box's resource id and wires the card's button.
    void Init(int id);
    // Reads the balance and redraws the count and the cover.
    engine::Task<void> SetUI();
    // The totem box does nothing; any other opens its information dialog.
    void Press();
    // Has no effect: the icon is set when the card is built.
    void SetUI_icon() {}
    std::string item_key() const;

    int item_id = -1;
};

}  // namespace qm
