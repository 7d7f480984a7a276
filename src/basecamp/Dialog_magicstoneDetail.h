#pragma once

#include "engine/GameObject.h"
#include "engine/Statics.h"

// The read-only detail "window/dialog_magicstoneDetail" of one owned magic stone: icon, grade,
// name, main stat, the buffs its grades unlocked, and the dismantle button dimmed while the
// stone sits in a life-tower stone slot. Opened from the life-stone window's stone list.
namespace qm::Dialog_magicstoneDetail {

inline int unique_id = -1;
inline int stone_id = -1;  // sheet id; -1 when the stone is not owned
inline const engine::StartValues startValues{unique_id, stone_id};

engine::GameObject* tr();
// Remembers the stone, shows the panel and fills it.
void Show(int _unique_id);
void Hide();
void Press_close();
bool isShow();

}  // namespace qm::Dialog_magicstoneDetail
