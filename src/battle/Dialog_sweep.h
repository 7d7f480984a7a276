#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The sweep window of the stage map: the player picks how many sweeps of the selected,
// already cleared stage to run at once, sees their death-stone price and runs them. Each sweep
// costs the map type's price in death stones and one sweep ticket, and pays one stage-clear
// box and one repeat-clear gem reward through the reward window. Payment comes first: a
// payment the backend refuses ends the sweep with nothing granted. The panel
// "window/dialog_sweep" and its buttons are bound on first use. Main thread only.
namespace qm::Dialog_sweep {

// The most sweeps of one run (twice the stage map's ticket cap).
inline constexpr int kCountMax = 10;

// The number of sweeps chosen; kept between openings and lowered to what the death stones pay
// for whenever the window opens or a sweep finishes.
inline int selected_count = 1;
inline const engine::StartValues startValues{selected_count};

// Shows the window, then lowers the count to what the death stones pay for and redraws.
void Show();
// The two close buttons: hide the window, at once.
void Press_close();
void Hide();
// A count button ("down", "min", "up", "max"): starts the count step and redraws at once;
// the step redraws again when it has read the balances.
void Press_count(std::string type);
// The sweep button: starts Process_sweep.
void Press_sweep();

// Lowers selected_count to the sweeps the death stones pay for (never raises it), then redraws.
engine::Task<void> Calculate_sweepCount();
// Changes selected_count by the button's rule against the balances and the cap, then redraws.
engine::Task<void> Process_count(std::string type);
// Runs selected_count sweeps under the transparent waiting overlay: refuses a shortage with a
// toast, pays death stones then tickets, grants the rewards (giving the payment back when
// nothing was stored), closes on the last ticket. A call while a sweep runs does nothing.
engine::Task<void> Process_sweep();
// Redraws the title, the death-stone balance, the count, the price and the texts.
engine::Task<void> SetUI();

// The panel (null without it).
engine::GameObject* tr();

}  // namespace qm::Dialog_sweep
