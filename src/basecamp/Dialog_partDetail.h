#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Statics.h"

// The read-only detail "window/dialog_partDetail" of one owned part: icon and grade, name,
// main stat, level with its per-level gain, the grade buffs and a badge when a unit wears it.
namespace qm::Dialog_partDetail {

inline int unique_id = -1;
inline int part_id = -1;
inline const engine::StartValues startValues{unique_id, part_id};

engine::GameObject* tr();
void Show(int _unique_id);
void Hide();
void Press_close();

// The label of a part's stat type (empty for a type the dialogs do not name).
std::string StatLabel(const std::string& statType);

}  // namespace qm::Dialog_partDetail
