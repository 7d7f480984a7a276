/*
 * Each test boots its own TestGame to check the data folder, expected errors and device clock.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "support/TestGame.h"

namespace {

TEST(Boot, GameBootsHeadlessInAFreshDataFolder) {
    qmtest::TestGame game;
    EXPECT_TRUE(game.ExpectLog("Quillmarch started (headless"));
    EXPECT_TRUE(game.WaitFrames(10));
    EXPECT_TRUE(game.WaitReal(1.0));
    EXPECT_NE(game.DataDir().find("quillmarch-e2e-"), std::string::npos);
}

TEST(Boot, ExpectedErrorsDoNotFailTheTest) {
    qmtest::TestGame game;
    // The failed lookup below logs this error, which would fail the test if not declared expected.
    game.ExpectError("Missing object 'nowhere/panel'");
    EXPECT_EQ(engine::Get(engine::SceneRoot(), "nowhere/panel"), nullptr);
}

TEST(Boot, DeviceClockStartsFixedAndCanBeSet) {
    qmtest::TestGame game;
    EXPECT_EQ(engine::DeviceClock::UtcNowMs(), 1767225600000);
    game.WaitReal(2.0);
    // Exactly 2.0 s waited adds 2000 ms.
    EXPECT_EQ(engine::DeviceClock::UtcNowMs(), 1767225602000);
    EXPECT_TRUE(game.SetClock("20260615120000"));
    // The digits run from year to second, in UTC: noon, 165.5 days after the starting value.
    EXPECT_EQ(engine::DeviceClock::UtcNowMs(), 1781524800000);
}

}  // namespace
