#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

// The sound output of the process: decodes clip files and plays voices of them. A voice is
// one playing of one clip (a source's own clip or a one-shot on top of it); voices mix
// freely and each has its own volume. Two backends exist: SDL2_mixer on a real sound device
// and a silent one that records what was played (headless runs and machines without sound).
// Audio::Device() picks one; everything here runs on the main thread.
namespace engine {

// Names a voice; 0 is no voice. Ids are never reused within a device's life.
using VoiceId = uint64_t;

struct PlayRequest {
    float volume = 1;      // 0..1
    float pitch = 1;       // playback speed factor (also changes the length)
    bool loop = false;     // plays again from the start until stopped
    bool oneShot = false;  // layered on top of a source's clip rather than being it
};

class AudioDevice {
  public:
    virtual ~AudioDevice();

    // A short name for logs ("SDL2_mixer", "silent").
    virtual std::string_view name() const = 0;
    // Decodes a WAV file into a clip named `name`; null with `error` set when the file cannot
    // be read or decoded.
    virtual std::shared_ptr<AudioClip> Load(std::string name, const std::filesystem::path& file,
                                            std::string& error) = 0;
    // Starts a voice of `clip` now and answers its id; 0 when it cannot play. The voice keeps
    // the clip alive until it ends.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const PlayRequest& request) = 0;
    // Ends the voice now; nothing happens for a voice that has ended or is unknown.
    virtual void Stop(VoiceId voice) = 0;
    // Whether the voice is still sounding (a non-looping voice ends after its length).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Changes a playing voice's volume (0..1) at once.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

}  // namespace engine
