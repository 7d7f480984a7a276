#pragma once

#include <functional>
#include <vector>

#include "engine/Task.h"

// Calls the player data makes into the layers above it. Installed once by game/Boot.cpp
// (Boot::Install_hooks); an empty hook throws std::bad_function_call.
namespace qm::playerdata_hooks {

// After the player data is read again: the dated migrations.
inline std::function<void()> afterReload;
// The counter boards posted after each statistics upload, in their order; the upload fails
// loudly when none are installed.
inline std::vector<std::function<engine::Task<void>()>> counterPosts;

}  // namespace qm::playerdata_hooks
