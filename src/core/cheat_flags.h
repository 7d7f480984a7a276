#pragma once

#include <string>

#include "engine/Statics.h"

// The developer console's switches, read by the modules that keep test mode away from the
// player's stored data. The console (game/cheat.h) sets them; every lower layer only reads
// them. Main thread only.
namespace qm::cheat_flags {

// The digits pressed so far on the settings window's two hidden buttons; emptied by the
// settings window.
inline std::string cheatPass;
// Test mode: while on, no save group is written or uploaded. Never cleared in a run.
inline bool isCheat = false;
// The leaderboards read their test tables; set together with isCheat.
inline bool isRankTest = false;
// The on-screen log panel shows the debug ring while this is on.
inline bool isLog = false;
inline const engine::StartValues startValues{cheatPass, isCheat, isRankTest, isLog};

}  // namespace qm::cheat_flags
