#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Task.h"

// One card of the pending-items tab: the item's icon in "thum/icon" and its grade colour in
// "thum/grade"; its button opens the take-item dialog.
namespace qm {

class Lobby_inventory_items_item : public engine::Component {
  public:
    // Stores the item, reads its table id, wires the button and draws the card.
    void Init(const std::string& _category, int _unique_id);
    engine::Task<void> SetUI();
    // A totem does nothing; any other item opens the take-item dialog.
    void Press();

    std::string category;
    int unique_id = -1;
    int item_id = -1;
};

}  // namespace qm
