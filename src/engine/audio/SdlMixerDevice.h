#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

// The audio device on a real sound card, through SDL2_mixer: every voice is a mixer
// channel, so clips and one-shots layer freely up to kChannels at once; when all are busy,
// the oldest one-shot gives its channel to the new voice (looping clips are never cut).
// SDL_mixer cannot change the speed of a sample, so a pitch other than 1 plays a resampled
// copy of the clip, made once per clip and pitch and kept with the clip.
namespace engine {

class SdlMixerDevice : public AudioDevice {
  public:
    static constexpr int kChannels = 32;
    static constexpr int kFrequency = 44100;

    // Starts SDL's audio system and opens the default sound device; null with `error` set
    // when either fails (no sound card, no audio server).
    static std::unique_ptr<SdlMixerDevice> Open(std::string& error);
    // Stops every voice and closes the sound device.
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    std::string_view name() const override { return "SDL2_mixer"; }
    std::shared_ptr<AudioClip> Load(std::string name, const std::filesystem::path& file,
                                    std::string& error) override;
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

  private:
    SdlMixerDevice() = default;
    struct Channel {
        VoiceId voice = 0;
        bool oneShot = false;
        uint64_t serial = 0;  // start order, to find the oldest one-shot
        std::shared_ptr<const AudioClip> clip;
    };
    int FreeChannel();
    int ChannelOf(VoiceId voice) const;

    int frequency_ = kFrequency;
    uint16_t format_ = 0;
    int outputChannels_ = 2;
    uint64_t nextSerial_ = 1;
    bool pitchWarned_ = false;
    bool channelsWarned_ = false;
    std::vector<Channel> channels_;
};

}  // namespace engine
