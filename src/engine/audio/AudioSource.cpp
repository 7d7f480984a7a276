/*
 * Plays sounds for a game object: one main voice for the source's own clip, with one-shots layered
 * on top. Layout properties are checked into Settings, from which each start fills a PlayRequest.
 * The voices live in the device and are held here only as ids. Starting a sound uses
 * Audio::Device, which opens the device if needed; stopping, querying and volume changes use
 * Audio::Existing and never open one. Disabling or destroying the source ends its voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"

namespace engine {
namespace {

// The key must exist in `props`, because operator[] on a const JSON object does not insert a
// missing one; the caller passes keys it is iterating over. Both bounds are allowed, so a volume
// of 1 passes and 1.5 is refused.
bool ReadNumber(const nlohmann::json& props, const char* key, float lo, float hi, float& out,
                std::string& error) {
    const auto& v = props[key];
    if (!v.is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    double d = v.get<double>();
    if (d < lo || d > hi) {
        error = std::string("\"") + key + "\" must be between " + std::to_string(lo) + " and " +
                std::to_string(hi);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadBool(const nlohmann::json& props, const char* key, bool& out, std::string& error) {
    const auto& v = props[key];
    if (!v.is_boolean()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool BuildFromLayout(GameObject& obj, const nlohmann::json& props, std::string& error) {
    if (!props.is_object()) {
        error = "the properties must be an object";
        return false;
    }
    AudioSource::Settings s;
    for (const auto& [key, value] : props.items()) {
        if (key == "type") continue;
        bool ok = true;
        if (key == "clip") {
            if (!value.is_string()) {
                error = "\"clip\" must be a clip name";
                return false;
            }
            // A missing clip is logged by the cache; the source is still built, silent.
            if (!value.get_ref<const std::string&>().empty())
                s.clip = AudioClips::Load(value.get_ref<const std::string&>());
        } else if (key == "volume") {
            ok = ReadNumber(props, "volume", 0, 1, s.volume, error);
        } else if (key == "pitch") {
            ok = ReadNumber(props, "pitch", AudioSource::kMinPitch, AudioSource::kMaxPitch, s.pitch, error);
        } else if (key == "loop") {
            ok = ReadBool(props, "loop", s.loop, error);
        } else if (key == "playOnAwake") {
            ok = ReadBool(props, "playOnAwake", s.playOnAwake, error);
        } else {
            error = "unknown property \"" + key + "\"";
            return false;
        }
        if (!ok) return false;
    }
    // Reached only when every key was accepted, so a bad property leaves the object without a
    // source, not with a half-configured one.
    obj.AddComponent<AudioSource>(std::move(s));
    return true;
}

}  // namespace

AudioSource::AudioSource(Settings settings) : settings_(std::move(settings)) {
    // Passing the settings back through the setters clamps them to their ranges; no voice has been
    // started yet.
    SetVolume(settings_.volume);
    SetPitch(settings_.pitch);
}

// Copies the settings but not the voice ids; with shared ids, destroying one source would silence
// the other.
AudioSource::AudioSource(const AudioSource& other) : Component(other), settings_(other.settings_) {}

AudioSource::~AudioSource() {
    StopEverything();
}

void AudioSource::RegisterType() {
    ComponentTypes::Register(std::string(kTypeName), BuildFromLayout);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again returns early, so a sound in progress is not cut off.
    if (clip == settings_.clip) return;
    Stop();
    settings_.clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice* device = Audio::Existing();
    if (!device) return;
    if (clipVoice_) device->SetVolume(clipVoice_, settings_.volume);
    for (const OneShot& o : oneShots_) device->SetVolume(o.voice, settings_.volume * o.volumeScale);
}

// Affects only later starts; voices already sounding keep the pitch they were started with.
void AudioSource::SetPitch(float pitch) {
    settings_.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::Play() {
    if (!settings_.clip || !isActiveAndEnabled()) return;
    // Play restarts the clip. Without this stop, the old voice's id would be overwritten and
    // nothing here could end it, which matters most for a loop.
    Stop();
    PlayRequest r;
    r.volume = settings_.volume;
    r.pitch = settings_.pitch;
    r.loop = settings_.loop;
    clipVoice_ = Audio::Device().Play(settings_.clip, r);
}

void AudioSource::Stop() {
    if (!clipVoice_) return;
    if (AudioDevice* device = Audio::Existing()) device->Stop(clipVoice_);
    // Cleared even when no device is open, since 0 stands for no voice.
    clipVoice_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    DropFinishedOneShots();
    volumeScale = std::max(0.0f, volumeScale);
    PlayRequest r;
    // The product is limited to the device's range: volume 0.8 with scale 2 gives 1.6, played at
    // 1.
    r.volume = std::clamp(settings_.volume * volumeScale, 0.0f, 1.0f);
    r.pitch = settings_.pitch;
    r.oneShot = true;
    // An id of 0 means nothing started and is not stored. The scale is kept with the id so that
    // SetVolume can work out the voice's volume again: 0.5 with scale 0.5 gives 0.25.
    if (VoiceId v = Audio::Device().Play(std::move(clip), r)) oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
    AudioDevice* device = Audio::Existing();
    return clipVoice_ && device && device->IsPlaying(clipVoice_);
}

void AudioSource::Awake() {
    if (settings_.playOnAwake) Play();
}

void AudioSource::OnDisable() {
    StopEverything();
}

// Also ends the one-shots, which Stop alone leaves sounding.
void AudioSource::StopEverything() {
    Stop();
    if (AudioDevice* device = Audio::Existing())
        for (const OneShot& o : oneShots_) device->Stop(o.voice);
    oneShots_.clear();
}

void AudioSource::DropFinishedOneShots() {
    // Finished voices leave in batches, once the list has doubled since the last pass: a
    // finished voice answers no volume change or stop, so keeping it a while changes nothing,
    // and a crowd of short sounds costs one pass now and then instead of one per sound.
    if (oneShots_.size() < dropAt_) return;
    AudioDevice* device = Audio::Existing();
    // Without a device no voice can be sounding, so the whole list goes.
    std::erase_if(oneShots_, [&](const OneShot& o) { return !device || !device->IsPlaying(o.voice); });
    // With 100 voices left, the next pass waits for 200 entries, or for kDropBatch if that is
    // larger. The minimum matters when none are left: a threshold of 0 would bring a pass on every
    // call.
    dropAt_ = std::max<size_t>(kDropBatch, 2 * oneShots_.size());
}

}  // namespace engine
