#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Task.h"

// Calls the lobby makes into the layers above it (the battle and the start-up). Installed
// once by game/Boot.cpp (Boot::Install_hooks); an empty hook throws std::bad_function_call.
namespace qm::lobby_hooks {

// The start-up's scene preparation.
inline std::function<void()> prepareScene;
// Starts the battle on that map and stage.
inline std::function<void(std::string_view mapType, int stageId)> beginBattle;
// Opens the sweep dialog.
inline std::function<void()> showSweep;
// Opens the result dialog of that type and record.
inline std::function<engine::Task<void>(std::string type, int record_sec)> showResult;

}  // namespace qm::lobby_hooks
