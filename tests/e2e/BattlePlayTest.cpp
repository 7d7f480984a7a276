// A first battle played from the lobby: a unit dragged from the deck onto the map starts the
// waves, enemies walk out, the tower shoots them and their deaths pay experience; the battle
// then ends through the settings window and the lobby comes back. Nothing may log an error.
#include <gtest/gtest.h>

#include <string>

#include "BattleDeck.h"
#include "battle/Battle.h"
#include "battle/Enemies.h"
#include "battle/Units.h"
#include "core/states.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "playerdata/userData.h"
#include "support/LobbyStart.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kUi = "canvas/ui_new/";
const std::string kHud = kUi + "window/hud_ingame/";

TEST(BattlePlay, APlacedTowerStartsTheWavesAndItsShotsPayExperience) {
    engine::ClearLog();
    qmtest::Fixture f;
    f.startup = true;
    qmtest::TestGame game(f);
    qmtest::ReachLobbyAsGuest(game);
    if (HasFatalFailure()) return;
    // The first battle's guide is tested on its own.
    for (int topic : {10, 20, 40, 50, 60, 70, 80, 100, 110}) userData::Set_complete_tutorial(topic);

    ASSERT_TRUE(game.Press(kUi + "window/map/layout/btns/btn_battle"));
    ASSERT_TRUE(game.WaitActive(kHud + "bottom/deck/1", 5));
    game.WaitReal(1.5);  // the camera's glide to the tower
    EXPECT_FALSE(Battle::isStartedWave) << "no wave before the first placement";
    EXPECT_EQ(Enemies::Get() ? Enemies::Get()->count() : 0, 0);

    // The arrow tower (card 1) onto the field above the tower.
    const int points = Battle::exp_point;
    qmtest::PlaceArrowTower(game);
    if (HasFatalFailure()) return;
    EXPECT_LT(Battle::exp_point, points) << "the placement is paid";

    // The waves start 2 s of real time later; the enemies walk out and are shot.
    Battle::Set_speed(3);
    bool spawned = false, paid = false;
    game.Runtime().RunUntil(
        [&] {
            spawned = spawned || (Enemies::Get() && Enemies::Get()->count() > 0);
            paid = Battle::exp > 0 || Battle::exp_point > points - 2;
            return spawned && paid;
        },
        90);
    EXPECT_TRUE(Battle::isStartedWave);
    EXPECT_TRUE(spawned) << "enemies came";
    EXPECT_TRUE(paid) << "an enemy died and paid its experience";

    // Give up (or, had the battle ended by itself, find the lobby).
    if (states::isIngamePlay && !Battle::isPause) {
        ASSERT_TRUE(game.Press(kHud + "top/btn_setting"));
        ASSERT_TRUE(game.WaitActive(kUi + "window/dialog_setting", 2));
        ASSERT_TRUE(game.Press(kUi + "window/dialog_setting/layout/btns/btn_quit"));
        ASSERT_TRUE(game.WaitActive(kUi + "dialog_notice", 2));
        ASSERT_TRUE(game.Press(kUi + "dialog_notice/layout/btns/btn_ok"));
    }
    ASSERT_TRUE(game.WaitActive(kUi + "window/map", 10));
    EXPECT_FALSE(states::isIngamePlay);
    EXPECT_TRUE(Units::data.empty());
}

}  // namespace
