#pragma once

#include <string>

#include "engine/Task.h"

// The sweep window of the stage map: sweeps of an already cleared stage for tickets and
// death stones, paid out without a battle.
namespace qm::Dialog_sweep {

void Show();
void Press_close();
void Hide();
void Press_count(std::string type);
void Press_sweep();

}  // namespace qm::Dialog_sweep
