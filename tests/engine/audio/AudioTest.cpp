/*
 * Exercises audio sources, clip loading and the two audio devices. The fixture tests act on
 * sources, step a virtual clock frame by frame, then read what the silent device recorded: clip,
 * volume, pitch, frame and stop time of each play. Clips come from a loader keyed by name, which
 * refuses bad names and reports a failing name once. The last tests use no fixture: they open
 * devices directly or start a runtime that asks for real sound, choosing the SDL driver through
 * the environment beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

// Counts log lines, not matches, at exactly the given level, so a line holding the text twice adds
// one.
size_t LinesContaining(LogLevel level, const std::string& text) {
    size_t n = 0;
    for (const LogLine& l : LogLines())
        if (l.level == level && l.text.find(text) != std::string::npos) ++n;
    return n;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot be used here. A
// failed load is reported by name and the null clip still goes back to the caller.
std::shared_ptr<const AudioClip> Clip(const char* name) {
    auto clip = AudioClips::Load(name);
    EXPECT_TRUE(clip) << name;
    return clip;
}

// A headless runtime on the virtual clock: the audio device is the silent recorder.
class AudioTest : public ::testing::Test {
  protected:
    AudioSource& Source(AudioSource::Settings settings = {}) {
        return CreateObject("speaker").AddComponent<AudioSource>(std::move(settings));
    }
    double Now() const { return Time::realtimeSinceStartup(); }

    // Must stay declared before device: members are built in order, and device binds to whatever
    // Audio::Silent() yields at that moment, which has to be non-null by then.
    Runtime runtime;
    SilentAudioDevice& device = *Audio::Silent();
};

TEST_F(AudioTest, SilentDeviceRecordsMusicAndOneShotsInOrder) {
    AudioSource& src = Source({.clip = Clip("bgm"), .volume = 0.8f, .loop = true});
    // At 60 frames a second these three frames put the first play at 3/60 = 0.05 s and frame 3;
    // the next two put the click at frame 5.
    runtime.RunFrames(3);
    src.Play();
    runtime.RunFrames(2);
    src.PlayOneShot(Clip("click"));
    src.SetPitch(2);
    src.PlayOneShot(Clip("sound/toast"), 0.5f);

    // Held by reference, so the volumes changed further down show through it without fetching the
    // record again.
    const auto& plays = device.plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "bgm");
    EXPECT_FALSE(plays[0].oneShot);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_DOUBLE_EQ(plays[0].time, 3.0 / 60);
    EXPECT_EQ(plays[0].frame, 3u);

    EXPECT_EQ(plays[1].clip, "click");
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_FALSE(plays[1].loop);
    // A one-shot's volume is the source's times its own scale, which is 1 when left out: 0.8 for
    // the click, and 0.8 * 0.5 = 0.4 for the toast.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
    EXPECT_EQ(plays[1].frame, 5u);

    EXPECT_EQ(plays[2].clip, "toast");
    EXPECT_FLOAT_EQ(plays[2].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[2].pitch, 2);
    // Pitch 2 plays twice as fast, so the recorded length is half the clip's own.
    EXPECT_DOUBLE_EQ(plays[2].length, Clip("toast")->length() / 2);

    // A volume change reaches what is playing at once, one-shots keeping their scale.
    src.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    // The new source volume is multiplied by the scale kept from the call: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(plays[2].volume, 0.25f);
    EXPECT_TRUE(src.isPlaying());
}

// Both spellings contain the searched text, so a count of one after eight loads shows that the
// plain and the "sound/" form share a single report.
TEST_F(AudioTest, MissingClipPlaysNothingAndLogsOnce) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AudioClips::Load("no_such_clip"), nullptr);
        EXPECT_EQ(AudioClips::Load("sound/no_such_clip"), nullptr);
    }
    EXPECT_FALSE(AudioClips::Exists("no_such_clip"));
    // A source may hold a null clip: Play and PlayOneShot then record nothing, even with looping
    // on.
    AudioSource& src = Source({.clip = AudioClips::Load("no_such_clip"), .loop = true});
    src.Play();
    src.PlayOneShot(AudioClips::Load("no_such_clip"));

    EXPECT_TRUE(device.plays().empty());
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(LinesContaining(LogLevel::Error, "no_such_clip"), 1u);
}

TEST_F(AudioTest, LoopingMusicIsReplacedByAnother) {
    AudioSource& src = Source({.clip = Clip("bgm"), .loop = true});
    src.Play();
    // 300 frames are five seconds, while bgm lasts about four.
    runtime.RunFrames(60 * 5);  // longer than the clip: a loop keeps going
    EXPECT_TRUE(src.isPlaying());

    // No frame runs between here and the second Play, so the old clip's stop time must equal this
    // reading exactly.
    double switchedAt = Now();
    src.SetClip(Clip("bgm_lobby"));
    src.Play();
    const auto& plays = device.plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_DOUBLE_EQ(plays[0].stopTime, switchedAt);
    EXPECT_EQ(plays[1].clip, "bgm_lobby");
    EXPECT_TRUE(plays[1].loop);
    ASSERT_EQ(device.Playing().size(), 1u);
    EXPECT_EQ(device.Playing()[0].clip, "bgm_lobby");

    // Playing again restarts the clip from its start rather than layering a second copy.
    runtime.RunFrames(10);
    src.Play();
    ASSERT_EQ(plays.size(), 3u);
    // A stop time of zero or more marks a play that was cut off; here it is the first start of the
    // lobby music.
    EXPECT_GE(plays[1].stopTime, 0);
    EXPECT_EQ(device.Playing().size(), 1u);
}

// A long session of shots must not grow the record without end, and trimming it must keep what
// still sounds (the looping music) and the voice ids that callers hold.
TEST_F(AudioTest, TheRecordOfPlaysStaysBoundedAndKeepsWhatSounds) {
    AudioSource& music = Source({.clip = Clip("bgm"), .loop = true});
    music.Play();
    auto shot = Clip("click");
    // Ten times the kept amount forces several trims. A frame every 16 shots lets old shots end,
    // which makes them fit to drop.
    for (int i = 0; i < 10 * static_cast<int>(SilentAudioDevice::kKept); ++i) {
        music.PlayOneShot(shot);
        if (i % 16 == 0) runtime.RunFrames(1);  // shots end as time passes
    }
    // The size may swing between kKept and twice that, so the record can be trimmed in batches
    // instead of at each play.
    EXPECT_LE(device.plays().size(), 2 * SilentAudioDevice::kKept);
    EXPECT_GE(device.plays().size(), SilentAudioDevice::kKept);
    // The music is the oldest entry and would be the first to go if trimming looked at age alone.
    EXPECT_EQ(device.plays().front().clip, "bgm");
    EXPECT_TRUE(music.isPlaying());
    // Stopping after the trims shows that the source's voice id still finds its own entry,
    // although entries around it were removed.
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_GE(device.plays().front().stopTime, 0);
}

TEST_F(AudioTest, StopEndsTheClipAndLetsOneShotsPlayOut) {
    auto jingle = Clip("stage_clear");
    AudioSource& src = Source({.clip = jingle});
    src.Play();
    src.PlayOneShot(Clip("shoot_cannon_1"));
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_GE(device.plays()[0].stopTime, 0);
    ASSERT_EQ(device.Playing().size(), 1u);
    EXPECT_EQ(device.Playing()[0].clip, "shoot_cannon_1");
    src.Stop();  // nothing left to stop
    // One second of game time, enough for the cannon shot to run out.
    runtime.RunFrames(60);
    EXPECT_TRUE(device.Playing().empty());

    // Without looping the clip ends by itself after its length.
    src.Play();
    // Whole frames that fit in the clip. With a length of 1.51 s, 1.51 * 60 = 90.6 gives 90: still
    // playing after 89 frames (1.483 s), ended after 91 (1.517 s). Staying a frame clear on both
    // sides keeps rounding out of the result.
    int frames = static_cast<int>(std::floor(jingle->length() * 60));
    runtime.RunFrames(frames - 1);
    EXPECT_TRUE(src.isPlaying());
    runtime.RunFrames(2);
    EXPECT_FALSE(src.isPlaying());
}

// Unlike Stop, deactivating also cuts one-shots that are still sounding.
TEST_F(AudioTest, DeactivatingTheObjectSilencesItsSource) {
    AudioSource& src = Source({.clip = Clip("bgm"), .loop = true});
    src.Play();
    src.PlayOneShot(Clip("stage_fail"));
    src.gameObject().SetActive(false);
    EXPECT_TRUE(device.Playing().empty());
    src.Play();
    src.PlayOneShot(Clip("click"));
    EXPECT_EQ(device.plays().size(), 2u);  // an inactive source plays nothing

    src.gameObject().SetActive(true);
    src.Play();
    Destroy(src.gameObject());
    // Destruction is carried out at the end of a frame, so one has to run before the voice is
    // gone.
    runtime.Frame();
    EXPECT_TRUE(device.Playing().empty());
}

TEST_F(AudioTest, UnsafeClipNamesAreRefusedAndLoggedOnce) {
    // Covers parent steps, absolute paths, doubled and trailing slashes, a file extension, an
    // empty name, a space and a backslash.
    const std::vector<std::string> refused = {
        "../secret", "/etc/passwd", "sound/../bgm", "ui//click", "click/", "click.wav",
        "",          "bgm lobby",   "a\\b",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE("name '" + name + "'");
        EXPECT_FALSE(AudioClips::IsSafeName(name));
        EXPECT_EQ(AudioClips::Load(name), nullptr);
        // The repeated load must fail again without adding a second log line.
        EXPECT_EQ(AudioClips::Load(name), nullptr);
        EXPECT_FALSE(AudioClips::Exists(name));
        // The quotes around the name make the match exact, so one refused name cannot be counted
        // for another.
        EXPECT_EQ(LinesContaining(LogLevel::Error, "refused: '" + name + "'"), 1u);
    }
    // Only the spelling is judged here; nothing is loaded. Upper case, digits, dashes, underscores
    // and single inner slashes are accepted.
    for (const char* name : {"click", "sound/click", "ui/click", "shoot_bigStone_1", "A-b_9/c"})
        EXPECT_TRUE(AudioClips::IsSafeName(name)) << name;
    // Both forms of a name share one decoded clip.
    EXPECT_EQ(AudioClips::Load("click"), AudioClips::Load("sound/click"));
    EXPECT_TRUE(device.plays().empty());
}

TEST_F(AudioTest, LayoutFilesDeclareSources) {
    // Registered first so that the lookup by type name finds a builder whichever tests ran before.
    AudioSource::RegisterType();
    const ComponentTypes::Builder* build = ComponentTypes::Find(AudioSource::kTypeName);
    ASSERT_NE(build, nullptr);

    GameObject& host = CreateObject("_system");
    std::string error;
    // The builder gets the whole entry, so it must accept the "type" key even though it refuses
    // unknown ones such as "colume" below.
    nlohmann::json props = {{"type", "AudioSource"},
                            {"clip", "bgm_lobby"},
                            {"volume", 0.5},
                            {"loop", true},
                            {"playOnAwake", true}};
    ASSERT_TRUE((*build)(host, props, error)) << error;
    auto* src = host.GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->clip()->name(), "bgm_lobby");
    EXPECT_FLOAT_EQ(src->volume(), 0.5f);
    EXPECT_TRUE(src->loop());
    EXPECT_TRUE(src->isPlaying());  // played when it awoke

    // A copy has the settings and a voice of its own.
    GameObject& copy = Instantiate(host);
    auto* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // The copy woke as well and, with playOnAwake copied, started a second play.
    EXPECT_EQ(device.plays().size(), 2u);
    copied->Stop();
    EXPECT_TRUE(src->isPlaying());

    struct Bad {
        nlohmann::json props;
        const char* mentions;
    };
    // One wrong property each: a wrong JSON type, a value out of range (volume 2, pitch 0), or an
    // unknown key. The number 1 is not taken as a boolean.
    const std::vector<Bad> bad = {
        {{{"volume", "loud"}}, "volume"},
        {{{"volume", 2}}, "volume"},
        {{{"pitch", 0}}, "pitch"},
        {{{"loop", 1}}, "loop"},
        {{{"clip", 5}}, "clip"},
        {{{"colume", 1}}, "colume"},
        {{{"playOnAwake", "yes"}}, "playOnAwake"},
    };
    for (const Bad& b : bad) {
        GameObject& obj = CreateObject("bad");
        std::string message;
        EXPECT_FALSE((*build)(obj, b.props, message)) << b.props.dump();
        // The message has to name the offending key so that the author of a layout can find it.
        EXPECT_NE(message.find(b.mentions), std::string::npos) << message;
        // A refused entry must leave no half-configured component on the object.
        EXPECT_EQ(obj.GetComponent<AudioSource>(), nullptr);
    }
}

TEST_F(AudioTest, EveryPackagedClipDecodesAndStaysSmall) {
    uintmax_t total = 0;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AudioClips::Folder())) {
        // Other files in the folder are skipped and count toward neither the total nor the
        // minimum.
        if (entry.path().extension() != AudioClips::kExtension) continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(AudioClips::IsSafeName(name));
        auto clip = AudioClips::Load(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0);
        EXPECT_LE(clip->length(), 5.0);
        // Adds up the size on disk, not the decoded size; the limit below is 2 MiB, or 2097152
        // bytes.
        total += entry.file_size();
        ++count;
    }
    EXPECT_GE(count, 80u);
    EXPECT_LT(total, 2u * 1024 * 1024);
}

TEST(AudioFiles, BrokenFileIsReportedByBothDecoders) {
    qmtest::TempDir dir;
    std::filesystem::path file = std::filesystem::path(dir.path()) / "broken.wav";
    // A RIFF/WAVE header followed by four stray bytes where a chunk should begin, so there is
    // neither a format nor any samples.
    const char bytes[] = "RIFF\x10\0\0\0WAVEjunk";
    // The length comes from sizeof because the text has zero bytes inside: strlen would stop after
    // 5 of the 16. The subtraction drops the terminator. The temporary stream closes at the end of
    // the statement, so the file is complete before it is loaded.
    std::ofstream(file, std::ios::binary).write(bytes, sizeof(bytes) - 1);

    SilentAudioDevice silent;
    std::string error;
    EXPECT_EQ(silent.Load("broken", file, error), nullptr);
    EXPECT_FALSE(error.empty());

    // SDL reads this variable when audio is opened, so it must be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = SdlMixerDevice::Open(error);
    ASSERT_NE(mixer, nullptr) << error;
    // Cleared so that the last check sees the mixer's own message and not the one left by the
    // silent device.
    error.clear();
    EXPECT_EQ(mixer->Load("broken", file, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// SDL's dummy driver stands in for a sound card: the mixer runs, nothing is heard.
TEST(SdlMixerDevice, LayersVoicesAndGivesTheOldestOneShotsChannelAway) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto dev = SdlMixerDevice::Open(error);
    ASSERT_NE(dev, nullptr) << error;
    std::shared_ptr<const AudioClip> clip = dev->Load("bgm", AudioClips::Folder() / "bgm.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->length(), 4.0, 0.01);

    VoiceId music = dev->Play(clip, {.loop = true});
    VoiceId fast = dev->Play(clip, {.volume = 0.5f, .pitch = 2, .oneShot = true});
    // Zero is the id for no voice, so it means the play failed.
    ASSERT_NE(music, 0u);
    ASSERT_NE(fast, 0u);
    EXPECT_TRUE(dev->IsPlaying(music));
    EXPECT_TRUE(dev->IsPlaying(fast));

    // Two more one-shots than free channels: the two oldest one-shots give way, the loop stays.
    std::vector<VoiceId> shots;
    // With 8 channels, for example, music and fast leave 6 free. Shots 0 to 5 fill them, shot 6
    // takes the place of fast and shot 7 that of shot 0.
    for (int i = 0; i < SdlMixerDevice::kChannels; ++i) shots.push_back(dev->Play(clip, {.oneShot = true}));
    for (VoiceId v : shots) EXPECT_NE(v, 0u);
    EXPECT_TRUE(dev->IsPlaying(music));
    EXPECT_FALSE(dev->IsPlaying(fast));
    EXPECT_FALSE(dev->IsPlaying(shots[0]));
    EXPECT_TRUE(dev->IsPlaying(shots[1]));
    EXPECT_TRUE(dev->IsPlaying(shots.back()));

    dev->Stop(music);
    EXPECT_FALSE(dev->IsPlaying(music));
    // Stopping a voice that has already stopped must be harmless.
    dev->Stop(music);
    dev->Stop(fast);  // its channel now belongs to another voice, which keeps playing
    EXPECT_TRUE(dev->IsPlaying(shots.back()));
}

TEST(AudioDeviceChoice, NoSoundDeviceFallsBackToSilentWithOneInfoLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    RuntimeOptions options;
    // Asks for a real device, which the unknown driver name makes impossible. The virtual clock
    // still keeps frames off real time.
    options.headless = false;
    options.clock = std::make_unique<VirtualClock>();
    Runtime runtime(std::move(options));
    EXPECT_EQ(Audio::Device().name(), "silent");
    EXPECT_NE(Audio::Silent(), nullptr);
    EXPECT_EQ(LinesContaining(LogLevel::Info, "playing silently"), 1u);
    // The fallback is a normal outcome and must not be logged as an error.
    EXPECT_EQ(LinesContaining(LogLevel::Error, "Audio"), 0u);

    // The runtime is still alive here, so its own teardown comes after the audio has been shut
    // down.
    Audio::Shutdown();
    EXPECT_EQ(Audio::Existing(), nullptr);
}

}  // namespace
