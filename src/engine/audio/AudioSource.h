#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

// A sound emitter on a scene object: it plays its own clip (music, a loop, a long effect)
// and any number of one-shots layered on top. Play restarts the clip from its start; Stop
// ends the clip but lets one-shots play out; disabling the component or deactivating or
// destroying its object silences everything it plays. Sounds play in real time: the game's
// time scale does not slow them. Layout files declare it as
//   {"type": "AudioSource", "clip": "bgm_lobby", "volume": 1, "pitch": 1, "loop": true,
//    "playOnAwake": false}
// with every property optional and "clip" a clip cache name (AudioClips).
namespace engine {

class AudioSource : public Component {
  public:
    static constexpr std::string_view kTypeName = "AudioSource";
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    struct Settings {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;  // 0..1
        float pitch = 1;   // kMinPitch..kMaxPitch
        bool loop = false;
        bool playOnAwake = false;
    };

    AudioSource() = default;
    explicit AudioSource(Settings settings);
    // A copy takes the settings and clip; it plays nothing until asked.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Registers the "AudioSource" type with ComponentTypes for layout and template files;
    // calling it again changes nothing.
    static void RegisterType();

    const std::shared_ptr<const AudioClip>& clip() const { return settings_.clip; }
    // Sets the clip that Play plays; a different clip stops the one that is playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return settings_.volume; }
    // Clamped to 0..1; applies at once to the clip and the one-shots playing (scaled by theirs).
    void SetVolume(float volume);
    float pitch() const { return settings_.pitch; }
    // Clamped to kMinPitch..kMaxPitch; applies from the next Play or PlayOneShot.
    void SetPitch(float pitch);
    bool loop() const { return settings_.loop; }
    // Applies from the next Play.
    void SetLoop(bool loop) { settings_.loop = loop; }
    bool playOnAwake() const { return settings_.playOnAwake; }
    // Whether the clip starts by itself when the component awakes.
    void SetPlayOnAwake(bool on) { settings_.playOnAwake = on; }

    // Plays the clip from its start now, replacing the clip's previous playing; nothing
    // happens without a clip or while the component is not active and enabled.
    void Play();
    // Ends the clip now; one-shots play to their end.
    void Stop();
    // Plays `clip` once now on top of whatever plays, at volume × volumeScale and the
    // source's pitch; nothing happens for a null clip or an inactive or disabled source.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Whether the source's own clip is sounding (one-shots do not count).
    bool isPlaying() const;

    void Awake() override;
    void OnDisable() override;

  private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    void StopEverything();
    void DropFinishedOneShots();

    Settings settings_;
    VoiceId clipVoice_ = 0;
    std::vector<OneShot> oneShots_;
    static constexpr size_t kDropBatch = 16;
    size_t dropAt_ = kDropBatch;  // the list's length at which finished voices are dropped
};

}  // namespace engine
