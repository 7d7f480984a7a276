#pragma once

#include "engine/audio/AudioDevice.h"

// The audio of the process: one device, opened on first use. Headless runs
// (Application::isHeadless) get the silent recording device; desktop runs get SDL2_mixer on
// the default sound device, or the silent device (with one information line) when no sound
// device opens. Main thread only.
namespace engine {

class SilentAudioDevice;

namespace Audio {
// The device, opened now if it was not open yet.
AudioDevice& Device();
// The device if it is open, otherwise null (opens nothing).
AudioDevice* Existing();
// The device when it is the silent one (its recordings), otherwise null; opens it if needed.
SilentAudioDevice* Silent();
// Stops every voice, drops the cached clips and closes the device; the next use opens anew.
// Call it after the scene is gone, when the game shuts down.
void Shutdown();
}  // namespace Audio

}  // namespace engine
