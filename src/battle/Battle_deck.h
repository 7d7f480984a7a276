#pragma once

#include <string>

#include "engine/Component.h"

// The battle's deck panel: five cards of the current deck, lifted onto the map to place
// units, with their facings and the cancel area.
namespace qm::Battle_deck {

void Init();
void End();
void RefreshUI();
void RefreshUI_able_item();
void Fit_width();
// The facing text of a slot ("up", "right", "down", "left").
std::string unitDir(int slot_id);
// The slot of a unit in the current deck, or -1.
int slot_id(int unit_id);
void SetRotate(int unit_id);
void Show_cancelArea();
void Hide_cancelArea();
void Hovering_cancelArea(bool b);
float y_cancelLine();

}  // namespace qm::Battle_deck

namespace qm {

// While a card is lifted, shows the cancel area in place of the deck once the lifted unit
// exists; on the service host for one battle.
class Battle_cancelArea_sensor : public engine::Component {
  public:
    void Update() override;
};

}  // namespace qm
