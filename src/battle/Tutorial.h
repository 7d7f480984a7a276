#pragma once

// The battle tutorial: topic chains of steps from the tutorial sheet, shown once per player.
namespace qm::Tutorial {

inline bool isProgress = false;  // a topic is shown
inline int current_step = -1;    // the step shown, -1 when none

void Show(int topic_id);
void Press_next();
void Hide();

}  // namespace qm::Tutorial
