#pragma once

#include "engine/Ref.h"
#include "engine/Statics.h"

namespace engine {
class GameObject;
}

// The in-battle detail panel "window/dialog_unitDetail_ingame" of a deck unit, opened by a
// press on its deck card: name, description, icon in the card's facing, grade mark, level,
// saved stats, grade bonuses, target type, placement price and part slots, all read-only.
// The game runs at the slow speed preset while it is open; a rotate button turns the facing
// the card will place the unit with. Bound and wired on first use.
namespace qm::Dialog_unitDetail_ingame {

inline int selected_unit_id = -1;
inline const engine::StartValues startValues{selected_unit_id};

// Opens (or redraws) the panel for a unit of the battle deck and slows the game.
void Show(int unit_id);
// Whether the panel is open (from Show to Hide).
bool isShow();
// Closes the panel and restores the speed chosen last.
void Hide();
void Press_close();
// Turns the unit's deck facing (units with a direction only) and redraws.
void Press_rotate();

// Display steps, run by SetUI in this order.
void SetUI();
void SetUI_name();
void SetUI_icon();
void SetUI_stats();
void SetUI_part();
void SetUI_btns();
void SetUI_grade();
void SetUI_level();
void SetUI_gradeBuff();
void SetUI_installPrice();
void SetUI_targetType();

// The panel root, or null before the first use or when the scene has none.
engine::GameObject* tr();

}  // namespace qm::Dialog_unitDetail_ingame
