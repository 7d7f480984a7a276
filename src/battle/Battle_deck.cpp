#include "battle/Battle_deck.h"

namespace qm::Battle_deck {

void Init() {}
void End() {}
void RefreshUI() {}
void RefreshUI_able_item() {}
void Fit_width() {}
std::string unitDir(int) { return "up"; }
int slot_id(int) { return -1; }
void SetRotate(int) {}
void Show_cancelArea() {}
void Hide_cancelArea() {}
void Hovering_cancelArea(bool) {}
float y_cancelLine() { return 0; }

}  // namespace qm::Battle_deck

namespace qm {

void Battle_cancelArea_sensor::Update() {}

}  // namespace qm
