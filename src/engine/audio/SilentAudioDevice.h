#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

// The audio device of headless runs and of machines where no sound device opens: it plays
// nothing but decodes the WAV header of every clip (so a broken file fails the same way as
// on a sound card) and records every voice it was asked to play, in order, for tests and
// scenario checks. Voices follow the real clock of the runtime (the virtual clock when
// headless): a non-looping voice ends once its length divided by its pitch has passed.
// The record is bounded: it keeps the latest kKept voices and every voice still sounding, so a
// long headless run (or a long session on a machine without sound) does not grow without end.
namespace engine {

// One voice the silent device was asked to play.
struct AudioPlay {
    VoiceId id = 0;        // the id Play answered
    std::string clip;      // the clip's cache name
    bool oneShot = false;  // layered on a source rather than the source's own clip (music)
    bool loop = false;
    float volume = 1;  // the voice's volume, kept current while it plays
    float pitch = 1;
    double length = 0;     // real seconds one pass takes (clip length / pitch)
    double time = 0;       // real seconds since start (Time::realtimeSinceStartup) when it began
    uint64_t frame = 0;    // the frame it began in
    double stopTime = -1;  // real seconds when Stop ended it; -1 while not stopped
};

class SilentAudioDevice : public AudioDevice {
  public:
    std::string_view name() const override { return "silent"; }
    std::shared_ptr<AudioClip> Load(std::string name, const std::filesystem::path& file,
                                    std::string& error) override;
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

    static constexpr size_t kKept = 1024;

    // The voices played lately, oldest first: at least the last kKept, and every one still sounding.
    const std::vector<AudioPlay>& plays() const { return plays_; }
    // The voices sounding now, oldest first.
    std::vector<AudioPlay> Playing() const;

  private:
    AudioPlay* Find(VoiceId voice);
    const AudioPlay* Find(VoiceId voice) const;
    static bool Sounding(const AudioPlay& p, double now);
    void Trim();

    std::vector<AudioPlay> plays_;  // ordered by id
    size_t trimAt_ = 2 * kKept;     // the record's size that starts the next trim
    VoiceId lastId_ = 0;
};

}  // namespace engine
