#include "battle/Battle_upgrade.h"

namespace qm::Battle_upgrade {

void Show(Unit&) {}
void Show_lifetower(Lifetower&) {}
void Hide() {}
bool isNull_selectedUnit() { return true; }
void SetUI() {}
void Press_cancel() {}
void Press_upgrade(int) {}
void Press_info() {}
void Press_remove() {}

}  // namespace qm::Battle_upgrade
