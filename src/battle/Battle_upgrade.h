#pragma once

#include <string>

namespace qm {
class Unit;
class Lifetower;
}  // namespace qm

// The upgrade panel of a selected unit or the life tower: three in-battle upgrade cards,
// information and removal.
namespace qm::Battle_upgrade {

inline bool isShow = false;
inline std::string selected_tower_type;  // "unit", "lifetower" or ""

void Show(Unit& unit);
void Show_lifetower(Lifetower& lifetower);
void Hide();
// True (and the panel hidden) when the shown unit has gone.
bool isNull_selectedUnit();
void SetUI();
void Press_cancel();
void Press_upgrade(int slot);
void Press_info();
void Press_remove();

}  // namespace qm::Battle_upgrade
