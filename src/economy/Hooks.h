#pragma once

#include <functional>
#include <string>

#include "engine/Task.h"

// Calls the economy and the windows below the lobby make into the layers above them.
// Installed once by game/Boot.cpp (Boot::Install_hooks); an empty hook throws
// std::bad_function_call.
namespace qm::economy_hooks {

// Shows the rewarded advertisement for a reward key; true once the reward is paid.
inline std::function<engine::Task<bool>(std::string)> showRewarded;
// Redraws the balances on the lobby's map.
inline std::function<engine::Task<void>()> refreshMapResources;
// Redraws the shop's balances while the shop is open.
inline std::function<engine::Task<void>()> refreshShopResources;
// After a grant: the open shop's focused tab and, while the inventory is open, its box cards.
inline std::function<void()> refreshAfterGrant;

}  // namespace qm::economy_hooks
