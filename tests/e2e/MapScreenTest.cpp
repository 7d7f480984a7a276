#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Toast.h"
#include "core/states.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_map_special.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "sheets/json.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kMap = "canvas/ui_new/window/map/layout/";

// From launch through a guest sign-in and the title to the lobby, where the stage map opens.
TEST(MapScreen, TheLobbyOpensOnTheMapAndItsControlsAnswerPresses) {
    engine::ClearLog();
    qmtest::Fixture f;
    f.startup = true;
    qmtest::TestGame game(f);
    const std::string login = "canvas/ui_new/dialog_login";
    ASSERT_TRUE(game.WaitActive(login, 10));
    game.Press(login + "/layout/agree_privacy/btn_agree");
    game.Press(login + "/layout/btns/btn_guest");
    ASSERT_TRUE(game.WaitActive("canvas/ui_new/window/map", 10));
    ASSERT_TRUE(game.WaitActive("canvas/ui_new/dialog_notice", 5));
    game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok");
    game.Press("canvas/ui_new/title/layout/btns/btn_start");
    game.WaitReal(3.5);  // the black fade blocks presses meanwhile

    // The day's roll-over, run by the map's open, refilled the consolation rewards.
    EXPECT_EQ(userData::countInfiniteFailRewardDaily(), 3);
    EXPECT_TRUE(TimeManager_stamp::isKey("LASTTIME_CHANGED_INFINITE_FAIL_REWARD"));

    EXPECT_TRUE(game.ExpectActive(kMap + "tap/btn_tiny/selector"));
    EXPECT_TRUE(game.ExpectText(kMap + "layout_tiny/thumb/t_stage", "1"));
    ASSERT_TRUE(game.Press(kMap + "tap/btn_special"));
    EXPECT_TRUE(game.ExpectActive(kMap + "tap/btn_special/selector"));
    EXPECT_TRUE(game.ExpectInactive(kMap + "tap/btn_tiny/selector"));
    EXPECT_TRUE(game.ExpectText(kMap + "layout_special/thumb/t_stage", json::strUI(9000)));
    ASSERT_TRUE(game.Press(kMap + "layout_special/thumb/btn_next"));
    EXPECT_EQ(Lobby_map::selected_map_type, "challenge_chip");
    EXPECT_TRUE(game.ExpectText(kMap + "layout_special/thumb/t_stage", json::strUI(9008)));
    ASSERT_TRUE(game.Press(kMap + "layout_special/thumb/btn_previous"));
    EXPECT_EQ(Lobby_map::selected_map_type, "infinite");

    ASSERT_TRUE(game.Press(kMap + "deck/btns/btn_deck_2"));
    EXPECT_TRUE(game.ExpectActive(kMap + "deck/btns/btn_deck_2/dis"));
    EXPECT_TRUE(game.ExpectInactive(kMap + "deck/btns/btn_deck_0/dis"));

    // A press that passes every gate hides the map and hands over to the battle (its life
    // tower comes with its own module; where it is missing a plain one stands in).
    const std::string towerPath = "new/lifetower/" + std::to_string(userData::selected_lifeTowerId());
    if (!engine::Templates::Exists(towerPath)) {
        auto tower = std::make_unique<engine::GameObject>("tower");
        tower->CreateChild("selector");
        tower->CreateChild("pos_center");
        engine::Templates::Register(towerPath, std::move(tower));
    }
    ASSERT_TRUE(game.Press(kMap + "tap/btn_tiny"));
    ASSERT_TRUE(game.Press(kMap + "btns/btn_battle"));
    EXPECT_FALSE(Lobby_map::isShow());
    EXPECT_TRUE(states::isIngamePlay);
}

}  // namespace
