#pragma once

#include <string>

#include "engine/Task.h"

// The result window of a battle or a sweep: what was won, granted when it is closed.
namespace qm::Dialog_result {

// type "clear" or "defeat"; record_sec the whole game seconds of the battle.
engine::Task<void> Show(std::string type, int record_sec);
engine::Task<void> Press_close();
void Hide();

}  // namespace qm::Dialog_result
