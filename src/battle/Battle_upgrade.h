#pragma once

#include <string>
#include <vector>

#include "battle/Unit_stat.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

namespace qm {
class Unit;
class Lifetower;
}  // namespace qm

// The upgrade panel "bottom/upgrade" of the battle display, shown instead of the deck while a
// placed unit or the life tower is selected: its three in-battle upgrade cards (price in
// points, purchases so far), their descriptions, the unit's removal and the close button.
// Bound and wired on first use; closed at once by Hide.
namespace qm::Battle_upgrade {

inline bool isShow = false;
inline bool isShow_info = false;
inline std::string selected_tower_type;  // "unit", "lifetower" or ""
inline engine::Ref<Unit> selected_unit;
inline engine::Ref<Lifetower> selected_lifetower;
inline const engine::StartValues startValues{isShow, isShow_info, selected_tower_type, selected_unit,
                                             selected_lifetower};

// Opens the panel for a placed unit (its cards drawn, descriptions hidden).
void Show(Unit& unit);
// Opens the panel for the life tower (no remove button).
void Show_lifetower(Lifetower& lifetower);
// Closes the panel and forgets the shown unit or life tower.
void Hide();
// True (and the panel hidden) when the shown unit has died or been removed.
bool isNull_selectedUnit();
// Redraws the three card slots: name, purchases, price pips, affordability, icon.
void SetUI();
// Deselects the shown unit or life tower and closes the panel.
void Press_cancel();
// Buys card `slot` (0..2) when below its maximum and affordable, else a toast says why.
void Press_upgrade(int slot);
// Shows or hides the cards' descriptions.
void Press_info();
void Show_info();
void Hide_info();
void Set_info(int slot);
// Asks for confirmation, then removes the shown unit for good (nothing is refunded).
void Press_remove();
// The confirmed removal: the unit dies, the deck comes back and the speed is restored.
void OnRemoveUnit();

}  // namespace qm::Battle_upgrade
