#pragma once

#include <functional>
#include <string_view>

#include "engine/Task.h"

namespace engine {
class GameObject;
}

// Calls the meta windows make into the layers above them. Installed once by game/Boot.cpp
// (Boot::Install_hooks); an empty hook throws std::bad_function_call.
namespace qm::meta_hooks {

// The lobby's bottom menu button of that name, or null.
inline std::function<engine::GameObject*(std::string_view)> lobbyButton;
// The lobby's daily, then weekly, item checks.
inline std::function<engine::Task<void>()> checkLobbyItems;
// Gives up the running battle.
inline std::function<void()> giveUp;
// The settings window's reset of the running game.
inline std::function<void()> resetAndRestart;
// The title screen's restart after a language change.
inline std::function<void()> restartTitle;

}  // namespace qm::meta_hooks
