/*
 * Plays decoded clips on SDL_mixer channels and names each started voice by an id that goes stale
 * when its channel is reused. Open must succeed first, since it reads the real output format that
 * Load uses for lengths and Play for resampling. Play picks the original or a pitched chunk, takes
 * a channel from FreeChannel and records the voice in channels_. Stop, IsPlaying and SetVolume all
 * go through ChannelOf, so an id whose channel now belongs to another voice does nothing.
 */
#include "engine/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

#include "engine/Log.h"

namespace engine {
namespace {

// The decoded samples in the device's format, and resampled copies by pitch.
struct SdlClipData : AudioClip::DeviceData {
    struct Pitched {
        Mix_Chunk* chunk = nullptr;
        // Must not be resized once chunk is made, because the chunk keeps the address of this
        // buffer.
        std::vector<Sint16> samples;  // owned here: the chunk only points at them
    };
    Mix_Chunk* chunk = nullptr;
    std::map<int, Pitched> pitched;  // by pitch in hundredths

    // The body runs before the members are destroyed, so the pitched chunks are gone before the
    // sample buffers they point at are released.
    ~SdlClipData() override {
        // Freeing a chunk halts any channel still playing it.
        for (auto& [key, p] : pitched) Mix_FreeChunk(p.chunk);
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Scales 0..1 to the mixer's whole-number range of 0..128, so 0.5 becomes 64; values outside are
// clamped first.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The low bits of a voice id hold the channel and the rest the serial, so kChannels must fit in
// these bits.
constexpr int kChannelBits = 8;
static_assert(SdlMixerDevice::kChannels <= (1 << kChannelBits));

}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start the audio system: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        // Undoes the SDL_InitSubSystem above, as no device object exists yet whose destructor
        // would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
    // The opened device may differ from what was asked for, so the real values replace the
    // defaults before any clip is loaded.
    Mix_QuerySpec(&d->frequency_, &d->format_, &d->outputChannels_);
    Mix_AllocateChannels(kChannels);
    d->channels_.resize(kChannels);
    return d;
}

SdlMixerDevice::~SdlMixerDevice() {
    Mix_HaltChannel(-1);
    // Drops the clips held by channels while the mixer is still open, since releasing the last
    // reference to one frees its chunks.
    channels_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlMixerDevice::Load(std::string name, const std::filesystem::path& file,
                                                std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    auto data = std::make_unique<SdlClipData>();
    data->chunk = chunk;
    // Mix_LoadWAV has already converted the samples to the device's format, so its frame size
    // applies, not the file's: 16-bit stereo takes 4 bytes, and 176400 bytes at 44100 Hz last 1
    // second.
    int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * outputChannels_;
    double length = static_cast<double>(chunk->alen / frameBytes) / frequency_;
    return std::make_shared<AudioClip>(std::move(name), file, length, this, std::move(data));
}

VoiceId SdlMixerDevice::Play(std::shared_ptr<const AudioClip> clip, const PlayRequest& request) {
    if (!clip) return 0;
    assert(clip->device() == this && "a clip plays only on the device that decoded it");
    auto* data = static_cast<SdlClipData*>(clip->deviceData());

    Mix_Chunk* chunk = data->chunk;
    // Rounding to hundredths limits the number of copies: 1.254 and 1.25 share key 125, while
    // 1.004 gives 100 and plays the original.
    int pitchKey = static_cast<int>(std::lround(request.pitch * 100));
    if (pitchKey != 100 && pitchKey > 0) {
        if (format_ != AUDIO_S16SYS) {
            if (!pitchWarned_)
                LogInfo("Audio: the sound device's sample format cannot be resampled; pitch ignored");
            pitchWarned_ = true;
        } else {
            auto& p = data->pitched[pitchKey];
            // Built at the first play with this pitch and reused afterwards; if no chunk could be
            // made, the original plays and the next request tries again.
            if (!p.chunk) {
                // Linear resampling of interleaved 16-bit frames: pitch 2 reads every second frame.
                const auto* src = reinterpret_cast<const Sint16*>(data->chunk->abuf);
                size_t ch = static_cast<size_t>(outputChannels_);
                size_t frames = data->chunk->alen / (sizeof(Sint16) * ch);
                double step = pitchKey / 100.0;
                // At step 1.25, 1000 frames become 800. At least one frame is kept, which stays
                // silent when the clip is empty.
                size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / step));
                p.samples.resize(outFrames * ch);
                for (size_t i = 0; i < outFrames && frames > 0; ++i) {
                    double pos = i * step;
                    // For output frame 3 at step 1.25, pos is 3.75: a quarter of frame 3 plus
                    // three quarters of frame 4. Both indexes stop at the last frame, so nothing
                    // is read past the end.
                    size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
                    size_t i1 = std::min(i0 + 1, frames - 1);
                    double frac = pos - static_cast<double>(i0);
                    for (size_t c = 0; c < ch; ++c)
                        p.samples[i * ch + c] =
                            static_cast<Sint16>(src[i0 * ch + c] * (1 - frac) + src[i1 * ch + c] * frac);
                }
                p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p.samples.data()),
                                            static_cast<Uint32>(p.samples.size() * sizeof(Sint16)));
            }
            if (p.chunk) chunk = p.chunk;
        }
    }

    int channel = FreeChannel();
    if (channel < 0) {
        if (!channelsWarned_)
            LogInfo("Audio: every channel holds a looping clip; further clips are not played");
        channelsWarned_ = true;
        return 0;
    }
    // A channel keeps the volume of its previous voice, so it is set before the sound starts.
    Mix_Volume(channel, MixVolume(request.volume));
    if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        LogError(std::string("Audio: cannot play '") + clip->name() + "': " + Mix_GetError());
        return 0;
    }
    uint64_t serial = nextSerial_++;
    // Serial 3 on channel 5 gives 3 * 256 + 5 = 773. Serials start at 1, so an id is never 0, the
    // answer for "not played".
    VoiceId voice = (serial << kChannelBits) | static_cast<VoiceId>(channel);
    // Holding the clip here keeps its samples alive while the channel plays, even if the caller
    // lets go of it.
    channels_[channel] = Channel{voice, request.oneShot, serial, std::move(clip)};
    return voice;
}

// Returns the lowest idle channel, else halts the one-shot with the smallest serial and returns
// its channel. Voices not marked oneShot are spared; -1 means they hold every channel.
int SdlMixerDevice::FreeChannel() {
    for (int c = 0; c < kChannels; ++c)
        if (!Mix_Playing(c)) return c;
    int oldest = -1;
    for (int c = 0; c < kChannels; ++c)
        if (channels_[c].oneShot && (oldest < 0 || channels_[c].serial < channels_[oldest].serial))
            oldest = c;
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

// The low bits find the channel, and the full id must still match its record; otherwise the
// channel has been passed on or cleared.
int SdlMixerDevice::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    int c = static_cast<int>(voice & ((1u << kChannelBits) - 1));
    return c < kChannels && channels_[c].voice == voice ? c : -1;
}

void SdlMixerDevice::Stop(VoiceId voice) {
    int c = ChannelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    // Releases the clip and makes the old id stale.
    channels_[c] = Channel{};
}

bool SdlMixerDevice::IsPlaying(VoiceId voice) const {
    int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c);
}

void SdlMixerDevice::SetVolume(VoiceId voice, float volume) {
    int c = ChannelOf(voice);
    if (c >= 0) Mix_Volume(c, MixVolume(volume));
}

}  // namespace engine
