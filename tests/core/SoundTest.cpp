#include <gtest/gtest.h>

#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "playerdata/Sound.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// The game with its clock, device settings and clips, play on.
struct Playing {
    qmtest::TestGame game;
    Playing() {
        auto* host = engine::FindPath("_system");
        states::time = &host->AddComponent<qm::time>();
        userData_sys::Load();
        game.WaitFrames(2);
        states::isPlay = true;
        Sound::Pre();
    }
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& p : engine::Audio::Silent()->plays())
            if (p.oneShot) out.push_back(p.clip);
        return out;
    }
};

// The clock answers a sound's request at once when it holds a web time it can reuse, and reads
// the web (here: falls back to the device clock) when it holds none; the throttle is the same.
class SoundThrottle : public ::testing::TestWithParam<bool> {};

TEST_P(SoundThrottle, LetsOnePlayPerSeventyMilliseconds) {
    Playing p;
    if (GetParam()) states::time->checkedTime = DateTime{engine::DeviceClock::UtcNowMs()};
    ASSERT_EQ(states::time->isCorrectTime(), GetParam());
    Sound::Playsfx("shoot_bow");
    p.game.WaitFrames(3);  // 50 ms
    Sound::Playsfx("shoot_bow");
    p.game.WaitFrames(5);  // 83 ms
    Sound::Playsfx("shoot_bow");
    Sound::Playsfx("shoot_cannon");
    Sound::Playsfx("shoot_cannon");  // never throttled ("shoot_canon" is the listed name)
    p.game.WaitFrames(1);
    auto shots = p.OneShots();
    EXPECT_EQ(std::count(shots.begin(), shots.end(), "shoot_bow"), 2);
    EXPECT_EQ(
        std::count_if(shots.begin(), shots.end(), [](auto& s) { return s.rfind("shoot_cannon_", 0) == 0; }),
        2);
}

INSTANTIATE_TEST_SUITE_P(Clock, SoundThrottle, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "WebTimeHeld" : "NoWebTime"; });

// Without a web time the clock answers at once only when it has no web source to ask; with
// one (here an address that refuses), the sound waits for that reading and its fallback.
struct WebSourceCase {
    const char* name;
    const char* url;
    bool atOnce;
};
void PrintTo(const WebSourceCase& c, std::ostream* os) {
    *os << c.name;
}
class SoundWithoutWebTime : public ::testing::TestWithParam<WebSourceCase> {};

TEST_P(SoundWithoutWebTime, PlaysAtOnceOnlyWhenTheWebIsNotAsked) {
    qm::time::url = GetParam().url;
    Playing p;
    ASSERT_FALSE(states::time->holdsWebTime());
    const size_t before = p.OneShots().size();
    Sound::Playsfx("shoot_bow");
    EXPECT_EQ(p.OneShots().size(), before + (GetParam().atOnce ? 1 : 0));
    p.game.Runtime().RunUntil([&] { return p.OneShots().size() > before; }, 10);
    EXPECT_EQ(p.OneShots().size(), before + 1);
    EXPECT_FALSE(states::time->holdsWebTime());
}

INSTANTIATE_TEST_SUITE_P(Clock, SoundWithoutWebTime,
                         ::testing::Values(WebSourceCase{"NoAddress", "", true},
                                           WebSourceCase{"RefusingAddress", "http://127.0.0.1:9/time",
                                                         false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Sound, FamiliesDrawTheirVariantsAndTheSwitchSilencesEffects) {
    Playing p;
    for (int i = 0; i < 60; ++i) {
        Sound::Playsfx("hit_bow");
        p.game.WaitFrames(1);
    }
    for (const auto& s : p.OneShots()) {
        EXPECT_NE(s, "hit_bow_6");
        EXPECT_EQ(s.rfind("hit_bow_", 0), 0u) << s;
    }
    size_t before = p.OneShots().size();
    userData::isSfx(false);
    Sound::Playsfx("click");
    p.game.WaitFrames(1);
    EXPECT_EQ(p.OneShots().size(), before);
    states::isPlay = false;
    userData::isSfx(true);
    Sound::Playsfx("click");
    p.game.WaitFrames(1);
    EXPECT_EQ(p.OneShots().size(), before) << "dropped before play is on";
}

TEST(Sound, MusicFollowsItsSwitch) {
    Playing p;
    Sound::PlayBgm("lobby");
    p.game.WaitFrames(1);
    ASSERT_FALSE(engine::Audio::Silent()->plays().empty());
    EXPECT_EQ(engine::Audio::Silent()->plays().back().clip, "bgm_lobby");
    EXPECT_TRUE(engine::Audio::Silent()->plays().back().loop);
    userData::isBgm(false);
    size_t n = engine::Audio::Silent()->plays().size();
    Sound::PlayBgm("normal");
    EXPECT_EQ(engine::Audio::Silent()->plays().size(), n);
}

}  // namespace

// Without a web time every sound reads the device clock, and the log's last line names the
// second of that reading: a later reading in the same second repeats it, the next second (or
// a device clock set back) names its own.
TEST(Sound, EachReadingOfTheDeviceClockLogsItsOwnSecond) {
    qm::time::url = "";
    Playing p;
    struct Step {
        const char* setClock;  // nullptr: the clock runs on
        double waitSeconds;
        const char* logged;
    } steps[] = {
        {"20260407165905", 0, "20260407165905"}, {nullptr, 0.3, "20260407165905"},
        {nullptr, 0.8, "20260407165906"},        {"20251231235959", 0, "20251231235959"},
        {nullptr, 1.2, "20260101000000"},        {"20260407165905", 0, "20260407165905"},
    };
    for (const Step& s : steps) {
        if (s.setClock) {
            ASSERT_TRUE(p.game.SetClock(s.setClock));
        }
        if (s.waitSeconds > 0) p.game.WaitReal(s.waitSeconds);
        Sound::Playsfx("hit_bow");
        const auto& lines = tool::messages();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), std::string("TIME. FAIL. DEVICE TIME : ") + s.logged);
        EXPECT_EQ(lines[lines.size() - 2], "----------------------- CHECK UTC NOW FROM WEB");
    }
}
