/*
 * Owns the audio device and opens it lazily: Device picks a backend on first use, and that choice
 * holds until Shutdown. Existing serves callers that must not open a device just to stop or adjust
 * a sound.
 */
#include "engine/audio/Audio.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Statics.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/audio/SilentAudioDevice.h"

namespace engine::Audio {
namespace {
std::unique_ptr<AudioDevice>& Current() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
const OnReset reset{[] { Shutdown(); }};
}  // namespace

AudioDevice& Device() {
    auto& device = Current();
    if (device) return *device;
    if (!Application::isHeadless()) {
        std::string error;
        device = SdlMixerDevice::Open(error);
        if (!device) LogInfo("Audio: " + error + "; playing silently");
    }
    if (!device) device = std::make_unique<SilentAudioDevice>();
    return *device;
}

AudioDevice* Existing() {
    return Current().get();
}

SilentAudioDevice* Silent() {
    return dynamic_cast<SilentAudioDevice*>(&Device());
}

void Shutdown() {
    // The cache lets go of its clips first, while the device that decoded them still exists.
    AudioClips::Clear();
    Current().reset();
}

}  // namespace engine::Audio
