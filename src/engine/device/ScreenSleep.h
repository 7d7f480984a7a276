#pragma once

// Whether the screen may dim and lock while the game runs. A phone game keeps the screen on
// through a long battle when the player asks for it; on the desktop that means holding the
// screen saver off. Headless runs have no screen: they only record the last value set.
// Main thread only.
namespace engine::ScreenSleep {

// The two time-outs the game sets.
inline constexpr int kNeverSleep = -1;
inline constexpr int kSystemSetting = -2;

// Sets the time-out: kNeverSleep keeps the screen on, kSystemSetting (and any other value)
// leaves it to the system's own setting. Takes effect at once on an open window.
void SetTimeout(int timeout);
// The time-out set last; kSystemSetting before any.
int Timeout();

}  // namespace engine::ScreenSleep
