#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Battle.h"
#include "battle/Map.h"
#include "core/states.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "lobby/Lobby_map.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_stats.h"
#include "support/LobbyStart.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kUi = "canvas/ui_new/";
const std::string kHud = kUi + "window/hud_ingame/";

// From launch through a guest sign-in and the title to the stage map, into a battle from its
// battle button, and back to the lobby by giving up through the settings window.
TEST(BattleFromLobby, TheBattleButtonStartsABattleAndGivingUpReturnsToTheLobby) {
    engine::ClearLog();
    qmtest::Fixture f;
    f.startup = true;
    qmtest::TestGame game(f);
    qmtest::ReachLobbyAsGuest(game);
    if (HasFatalFailure()) return;

    // The first battle's guide is tested on its own.
    for (int topic : {10, 20, 40, 50, 60, 70, 80, 100, 110}) userData::Set_complete_tutorial(topic);
    const int battles = userData::count_battle();
    ASSERT_TRUE(game.Press(kUi + "window/map/layout/btns/btn_battle"));
    ASSERT_TRUE(game.WaitActive(kHud + "top/stage", 5));
    EXPECT_TRUE(game.ExpectActive("ingame/layout/map"));
    EXPECT_TRUE(game.ExpectActive("ingame/layout/map/tombs"));
    EXPECT_TRUE(game.ExpectActive("ingame/layout/lifetower"));
    EXPECT_TRUE(game.ExpectInactive(kUi + "window/map"));
    EXPECT_TRUE(game.ExpectInactive(kUi + "window/hud"));
    EXPECT_TRUE(game.ExpectText(kHud + "top/stage/t_stage", "1"));
    EXPECT_TRUE(game.ExpectActive(kHud + "label_start"));
    EXPECT_TRUE(states::isIngamePlay);
    EXPECT_EQ(Battle::map_name, Lobby_map::selected_map_type);
    game.WaitReal(1.5);  // the camera's glide to the tower

    ASSERT_TRUE(game.Press(kHud + "top/btn_setting"));
    ASSERT_TRUE(game.WaitActive(kUi + "window/dialog_setting", 2));
    ASSERT_TRUE(game.Press(kUi + "window/dialog_setting/layout/btns/btn_quit"));
    ASSERT_TRUE(game.WaitActive(kUi + "dialog_notice", 2));
    ASSERT_TRUE(game.Press(kUi + "dialog_notice/layout/btns/btn_ok"));

    ASSERT_TRUE(game.WaitActive(kUi + "window/map", 5));
    EXPECT_TRUE(game.WaitInactive(kUi + "window/dialog_setting", 2));
    EXPECT_TRUE(game.ExpectActive(kUi + "window/hud"));
    EXPECT_TRUE(game.ExpectInactive(kUi + "window/hud_ingame"));
    EXPECT_EQ(engine::FindPath("ingame/layout/map"), nullptr);
    EXPECT_FALSE(states::isIngamePlay);
    EXPECT_EQ(userData::count_battle(), battles) << "a give-up counts no battle";
}

}  // namespace
