#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The box information dialog "window/dialog_boxInfo": what a box resource holds before it
// is opened (name, icon, description, the chance of each grade, the chance of a new unit or
// life tower or the share of each kind, the gem range). Opened from a shop box card
// ("shop") and from the inventory's box tab ("inventory"); only from the inventory does it
// offer an open button, which opens one box of the kind. Found and wired on first use.
// Main thread only.
namespace qm::Dialog_infoBox {

// The origin of the last opening and the shown box's resource id.
inline std::string from;
inline int selected_item_id = -1;
inline const engine::StartValues startValues{from, selected_item_id};

engine::GameObject* tr();
// Shows the dialog for a box key ("box_unit", ...) and draws it; returns at its first wait.
engine::Task<void> Show(std::string box_key, std::string _from);
void Hide();
bool isShow();
void Press_close();
// From the inventory: opens one box of the shown kind (started, not awaited).
void Press_open();
// Draws the whole dialog for a box key.
engine::Task<void> SetUI(std::string box_key);
void SetUI_desc(const std::string& box_key, int result_amount);
void SetUI_grade(const std::string& box_key);
void SetUI_type(const std::string& box_key);
void SetUI_range(const std::string& box_key, int result_amount);

}  // namespace qm::Dialog_infoBox
