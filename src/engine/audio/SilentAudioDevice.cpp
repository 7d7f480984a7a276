/*
 * Stands in for a sound card by keeping a log of voices and working out from the clock which ones
 * would still be heard. Load measures a clip, Play appends an entry to plays_, and Stop and
 * SetVolume edit that entry through Find. Sounding is the single test of whether a voice is still
 * going. Entries must stay sorted by id, because Find searches them by halves.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/Time.h"

namespace engine {

std::shared_ptr<AudioClip> SilentAudioDevice::Load(std::string name, const std::filesystem::path& file,
                                                   std::string& error) {
    // SDL's WAV reader needs no audio device; only the header matters here, for the length.
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes)) {
        error = SDL_GetError();
        return nullptr;
    }
    // Only the byte count is needed from here on, so the samples are released at once.
    SDL_FreeWAV(buffer);
    int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    // Guards the two divisions below against zero.
    if (frameBytes <= 0 || spec.freq <= 0) {
        error = "no samples";
        return nullptr;
    }
    double length = static_cast<double>(bytes / frameBytes) / spec.freq;
    return std::make_shared<AudioClip>(std::move(name), file, length, this, nullptr);
}

VoiceId SilentAudioDevice::Play(std::shared_ptr<const AudioClip> clip, const PlayRequest& request) {
    if (!clip) return 0;
    assert(clip->device() == this && "a clip plays only on the device that decoded it");
    AudioPlay p;
    // Ids start at 1, leaving 0 for "not played", and their growth keeps plays_ sorted.
    p.id = ++lastId_;
    p.clip = clip->name();
    p.oneShot = request.oneShot;
    p.loop = request.loop;
    p.volume = request.volume;
    p.pitch = request.pitch;
    // A 3-second clip at pitch 1.5 lasts 2 seconds; a pitch of 0 or less leaves the length as it
    // is.
    p.length = request.pitch > 0 ? clip->length() / request.pitch : clip->length();
    p.time = Time::realtimeSinceStartup();
    p.frame = Time::frameCount();
    plays_.push_back(std::move(p));
    if (plays_.size() >= trimAt_) Trim();
    return lastId_;
}

// Drops the voices that have ended, except the latest kKept. The next trim waits for kKept more
// plays, so even with many voices still sounding it runs once every kKept plays at most.
void SilentAudioDevice::Trim() {
    const double now = Time::realtimeSinceStartup();
    // Cannot wrap below zero, since trimAt_ is never less than kKept. With 2048 entries and 100 of
    // the older half still sounding, 1124 remain and the next trim comes at 2148.
    const size_t keepFrom = plays_.size() - kKept;
    size_t out = 0;
    for (size_t i = 0; i < plays_.size(); ++i)
        if (i >= keepFrom || Sounding(plays_[i], now)) {
            // Moves survivors forward in their old order, skipping the move of an entry onto
            // itself.
            if (out != i) plays_[out] = std::move(plays_[i]);
            ++out;
        }
    plays_.resize(out);
    trimAt_ = plays_.size() + kKept;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    AudioPlay* p = Find(voice);
    double now = Time::realtimeSinceStartup();
    // A voice that already ended keeps its entry unchanged, so a second Stop does not overwrite
    // the first time.
    if (p && Sounding(*p, now)) p->stopTime = now;
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    const AudioPlay* p = Find(voice);
    return p && Sounding(*p, Time::realtimeSinceStartup());
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    AudioPlay* p = Find(voice);
    if (p && Sounding(*p, Time::realtimeSinceStartup())) p->volume = volume;
}

std::vector<AudioPlay> SilentAudioDevice::Playing() const {
    std::vector<AudioPlay> out;
    double now = Time::realtimeSinceStartup();
    for (const AudioPlay& p : plays_)
        if (Sounding(p, now)) out.push_back(p);
    return out;
}

AudioPlay* SilentAudioDevice::Find(VoiceId voice) {
    return const_cast<AudioPlay*>(std::as_const(*this).Find(voice));
}

// Trimming leaves gaps in the ids, so the position cannot be computed from the id. A trimmed or
// unknown voice gives null, which callers treat as not playing.
const AudioPlay* SilentAudioDevice::Find(VoiceId voice) const {
    auto it = std::lower_bound(plays_.begin(), plays_.end(), voice,
                               [](const AudioPlay& p, VoiceId id) { return p.id < id; });
    return it != plays_.end() && it->id == voice ? &*it : nullptr;
}

// A loop sounds until stopped. Otherwise the end is exclusive: a 2-second voice begun at 10 is
// over at exactly 12.
bool SilentAudioDevice::Sounding(const AudioPlay& p, double now) {
    if (p.stopTime >= 0) return false;
    return p.loop || now < p.time + p.length;
}

}  // namespace engine
