#pragma once

#include "engine/GameObject.h"
#include "engine/Statics.h"

// The enemy detail dialog "window/dialog_enemyDetail": an enemy's icon, name, description,
// how it travels, its toughness, speed and resistance. It opens from the enemy icons of the
// stage map and of the battle's start label and lies over every window. A static module; its
// set-up on the first use finds the panel, wires both close buttons and hides it.
namespace qm::Dialog_enemyDetail {

// The enemy shown last.
inline int enemy_id = -1;
inline const engine::StartValues startValues{enemy_id};

// The dialog panel (null when the layout lacks it).
engine::GameObject* tr();
// Shows the dialog over everything and draws the enemy, at once.
void Show(int enemyId);
// Hides the dialog off screen, at once.
void Hide();
void Press_close();
// Draws the enemy of enemy_id into the dialog.
void SetUI();

}  // namespace qm::Dialog_enemyDetail
