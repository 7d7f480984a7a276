#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The dismantle-all dialog "window/dialog_dismantleItems": every pending unit or artifact of
// the grades the player ticked (common to mythic; supreme never) becomes level and grade
// stones in one grant. The ticks and the kind last chosen are kept for the run.
namespace qm::Dialog_dismantleAll {

inline tsl::ordered_map<std::string, bool> checkedGrades = {{"common", false}, {"rare", false},
                                                            {"unique", false}, {"epic", false},
                                                            {"legend", false}, {"mythic", false}};
inline std::string selected_itemType;
inline const engine::StartValues startValues{checkedGrades, selected_itemType};

engine::GameObject* tr();
void Show();
void Show_unit();
void Show_artifact();
void Show_part();
void Show_magicstone();
void Hide();
void Press_close();
void Press_dismantleAll();
// Flips the tick of a grade key and redraws the ticks.
void Press_grade(const std::string& gradeKey);
void SetUI();
engine::Task<void> DismantleAll_unit();
engine::Task<void> DismantleAll_artifact();

}  // namespace qm::Dialog_dismantleAll
