/*
 * Takes Timespeed through its preset keys in a running game and reads the engine's time scale
 * after each. The steps form one chain: what speedrestore gives depends on the speeds set before
 * it, so they cannot be reordered.
 */
#include <gtest/gtest.h>

#include "core/Timespeed.h"
#include "engine/Scene.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

struct Speeds {
    qmtest::TestGame game;
    Timespeed* ts = nullptr;
    Speeds() {
        ts = &engine::FindPath("_system")->AddComponent<Timespeed>();
        game.WaitFrames(2);  // Start applies 1x
    }
    // Waits in real time, as game time stands still at scale 0; realSeconds has to outlast the
    // key's ramp.
    double After(const char* key, double realSeconds) {
        ts->Set_speed(key);
        game.WaitReal(realSeconds);
        return engine::Time::timeScale();
    }
};

TEST(Timespeed, PresetsReachTheirSpeedsOverTheirRamps) {
    Speeds s;
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1);
    s.ts->Set_speed("speed2x");
    s.game.WaitReal(0.1);
    double mid = engine::Time::timeScale();
    EXPECT_GT(mid, 1);
    EXPECT_LT(mid, 2) << "speeding up ramps over 0.3 s";
    s.game.WaitReal(0.3);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 2);
    EXPECT_NEAR(s.After("speedslow", 0.05), 0.1, 1e-6) << "slowing down takes 0.01 s";
    EXPECT_DOUBLE_EQ(s.After("speedrestore", 0.5), 2) << "back to the player's speed";
    EXPECT_DOUBLE_EQ(s.After("speed3x", 0.5), 3);
    EXPECT_DOUBLE_EQ(s.After("SPEED_PAUSE", 0.1), 0);
    EXPECT_DOUBLE_EQ(s.After("speedrestore", 0.5), 3) << "the ramp runs in real time, also while paused";
    // The scale was 3 just before, so 0 shows that an unknown key stops time instead of being
    // ignored.
    EXPECT_DOUBLE_EQ(s.After("no such key", 0.1), 0);
    EXPECT_DOUBLE_EQ(s.After("xx", 0.5), 10);
    EXPECT_DOUBLE_EQ(s.After("speedrestore", 0.5), 1) << "after the console's 10x, restore gives 1x";
    EXPECT_EQ(engine::FindPath("_system")->GetComponent<TimeScaler>(), nullptr) << "the ramp removes itself";
}

}  // namespace
