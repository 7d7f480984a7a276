// A new player's tour, looked at: the sign-in panel, the lobby and each of its windows and
// pop-ups, and a battle with towers shooting at enemies. Every sprite drawn on the way comes
// from a picture file; none is a placeholder. The screenshots of the tour are written to
// screenshots/ in the build folder (the ones in docs/ come from here).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BattleDeck.h"
#include "battle/Battle.h"
#include "battle/Enemies.h"
#include "battle/Units.h"
#include "core/states.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalogue.h"
#include "playerdata/userData.h"
#include "support/LobbyStart.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kUi = "canvas/ui_new/";
const std::string kHud = kUi + "window/hud/";
const std::string kBattleHud = kUi + "window/hud_ingame/";

std::string Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QM_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

std::vector<std::string> Placeholders() {
    auto* catalogue = engine::render::SpriteCatalogue::Current();
    return catalogue ? catalogue->Placeholders() : std::vector<std::string>{"no sprite catalogue"};
}

TEST(Pictures, ATourOfTheLobbyAndABattleDrawsNoPlaceholder) {
    qmtest::Fixture f;
    f.startup = true;
    qmtest::TestGame game(f);
    ASSERT_TRUE(game.WaitActive(kUi + "dialog_login/layout/agree_privacy/btn_agree", 10));
    game.Screenshot(Shot("signin"));
    qmtest::ReachLobbyAsGuest(game);
    if (HasFatalFailure()) return;
    game.Screenshot(Shot("lobby"));

    // Each bottom menu's window, then the pop-ups of the top row over the map.
    // A press waits for the overlay that a window's loading puts up.
    auto press = [&](const std::string& path) {
        return game.WaitInactive(kUi + "waiting", 10) && game.Press(path);
    };
    for (const char* menu : {"base", "lifestone", "inventory", "shop", "map"}) {
        ASSERT_TRUE(press(kHud + "btns/btn_" + menu)) << menu;
        game.WaitReal(0.5);
        game.Screenshot(Shot(menu));
    }
    for (const char* popUp : {"quest", "setting", "adStamp"}) {
        ASSERT_TRUE(press(kHud + "top/btn_" + popUp)) << popUp;
        ASSERT_TRUE(game.WaitActive(kUi + "window/dialog_" + popUp, 5)) << popUp;
        game.Screenshot(Shot(std::string("dialog_") + popUp));
        ASSERT_TRUE(press(kUi + "window/dialog_" + popUp + "/layout/btns/btn_close")) << popUp;
        game.WaitReal(0.5);
    }
    EXPECT_EQ(Placeholders(), std::vector<std::string>{}) << "in the lobby";

    // A battle: the arrow tower and the cannon against the first waves.
    for (int topic : {10, 20, 40, 50, 60, 70, 80, 100, 110}) userData::Set_complete_tutorial(topic);
    ASSERT_TRUE(press(kUi + "window/map/layout/btns/btn_battle"));
    ASSERT_TRUE(game.WaitActive(kBattleHud + "bottom/deck/1", 5));
    game.WaitReal(1.5);  // the camera's glide to the life tower
    EXPECT_TRUE(qmtest::PlaceCard(game, "1", {200.0f, 100.0f})) << "the arrow tower";
    EXPECT_TRUE(qmtest::PlaceCard(game, "3", {340.0f, 440.0f, 100.0f})) << "the cannon";
    ASSERT_GE(Units::data.size(), 1u) << "a tower stands";
    const int points = Battle::exp_point;
    game.Runtime().RunUntil([&] { return Battle::exp > 0 || Battle::exp_point > points; }, 90);
    ASSERT_TRUE(states::isIngamePlay) << "the battle still runs";
    // The speed button to x3, and a look when an enemy walks in the middle of the screen with
    // a shot flying.
    ASSERT_TRUE(game.Press(kBattleHud + "top/btns_timespeed/btn_speed"));
    ASSERT_TRUE(game.Press(kBattleHud + "top/btns_timespeed/btn_speed"));
    auto enemyInView = [] {
        engine::GameObject* layer = Enemies::Get() ? Enemies::Get()->tr() : nullptr;
        for (size_t i = 0; layer && i < layer->childCount(); ++i) {
            engine::Vec3 p = engine::render::Camera::main()->WorldToScreenPoint(layer->child(i).position());
            if (p.x > 60 && p.x < 480 && p.y > 300 && p.y < 560) return true;
        }
        return false;
    };
    auto shotInFlight = [] {
        engine::GameObject* layer = engine::FindPath("ingame/layout/bullet");
        for (size_t i = 0; layer && i < layer->childCount(); ++i)
            if (layer->child(i).activeInHierarchy()) return true;
        return false;
    };
    game.Runtime().RunUntil([&] { return enemyInView() && shotInFlight(); }, 60);
    game.Screenshot(Shot("battle"));
    EXPECT_TRUE(Battle::exp > 0 || Battle::exp_point > points) << "a shot enemy paid experience";
    EXPECT_EQ(Placeholders(), std::vector<std::string>{}) << "in the battle";
}

}  // namespace
