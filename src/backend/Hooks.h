#pragma once

#include <functional>

// Calls the backend client makes into the layers above it. Installed once by
// game/Boot.cpp (Boot::Install_hooks); an empty hook throws std::bad_function_call.
namespace qm::backend_hooks {

// The backend requests counted so far (the player statistics' "COUNT_CALLNANOO").
inline std::function<int()> callCount;
// Stores the new request count in the player statistics (in memory; saved with them).
inline std::function<void(int)> setCallCount;

}  // namespace qm::backend_hooks
