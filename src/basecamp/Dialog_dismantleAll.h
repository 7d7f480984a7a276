#pragma once

#include <functional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The dismantle-all dialog "window/dialog_dismantleItems": every pending unit or artifact of
// the grades the player ticked (common to mythic; supreme never) becomes level and grade
// stones in one grant. Opened from the inventory, it takes the pending items of every kind
// (units, life towers and artifacts) in one grant. The ticks and the kind last chosen are
// kept for the run.
namespace qm::Dialog_dismantleAll {

// The kind the inventory opens the dialog for: every pending item that can be dismantled.
inline constexpr const char* kPending = "pending";

inline tsl::ordered_map<std::string, bool> checkedGrades = {{"common", false}, {"rare", false},
                                                            {"unique", false}, {"epic", false},
                                                            {"legend", false}, {"mythic", false}};
inline std::string selected_itemType;
// The kinds of pending items a dismantle of kPending takes, in this order.
inline const std::vector<std::string> pending_kinds = {"unit", "lifetower", "artifact"};
inline const engine::StartValues startValues{checkedGrades, selected_itemType};

engine::GameObject* tr();
void Show();
void Show_unit();
void Show_artifact();
void Show_part();
void Show_magicstone();
// Sets the kind to kPending, then Show(); after each dismantle of it `redraw` runs (the
// inventory redraws its pending list).
void Show_pending(std::function<void()> redraw);
void Hide();
void Press_close();
void Press_dismantleAll();
// Flips the tick of a grade key and redraws the ticks.
void Press_grade(const std::string& gradeKey);
void SetUI();
engine::Task<void> DismantleAll_unit();
engine::Task<void> DismantleAll_artifact();
// Every kind of pending_kinds at once, in one grant; then the redraw given to Show_pending.
engine::Task<void> DismantleAll_pending();

}  // namespace qm::Dialog_dismantleAll
