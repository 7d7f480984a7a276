#pragma once

// The developer console's switches that other modules read. The console itself (its
// unlock sequence, test buttons and typed commands) lives with the console.
namespace qm::cheat {

// The on-screen log panel shows the debug ring while this is on.
inline bool isLog = false;
// Test mode: while on, no save group is written or uploaded.
inline bool isCheat = false;
inline bool isRankTest = false;

}  // namespace qm::cheat
