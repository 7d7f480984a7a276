#pragma once

#include <functional>

#include "engine/Task.h"

// Calls the sign-in and the account windows make into the layers above them. Installed once
// by game/Boot.cpp (Boot::Install_hooks); an empty hook throws std::bad_function_call.
namespace qm::accounts_hooks {

// After a completed sign-in: the start-up's preparation of the scene (started, not awaited).
inline std::function<void()> prepare;
// Redraws the account's panels and opens the lobby's map tab.
inline std::function<engine::Task<void>()> refreshLobby;
// Redraws every balance on screen.
inline std::function<engine::Task<void>()> setUI_resources;
// Redraws the lobby's account panel.
inline std::function<void()> refreshLobbyAccount;
// The nickname changed: the quests that count it check it.
inline std::function<void()> nicknameChanged;

}  // namespace qm::accounts_hooks
