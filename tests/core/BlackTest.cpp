/*
 * Checks that the black overlay runs on real time with the time scale at 0: still active 2.9
 * seconds after Show, and gone within 0.3 more.
 */
#include <gtest/gtest.h>

#include "core/Black.h"
#include "support/TestGame.h"

namespace {

TEST(Black, FadesForThreeSecondsOfRealTime) {
    qmtest::TestGame game;
    engine::Time::SetTimeScale(0);  // a paused game does not hold the fade
    qm::Black::Show();
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/instanceUI_top/black"));
    game.WaitReal(2.9);
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/instanceUI_top/black"));
    EXPECT_TRUE(game.WaitInactive("canvas/ui_new/instanceUI_top/black", 0.3));
}

}  // namespace
