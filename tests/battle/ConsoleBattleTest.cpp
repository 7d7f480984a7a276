/*
 * Exercises the developer console during a running battle, through keyboard shortcuts and through
 * a typed command. The fixture turns the console on, adds its component and starts tiny stage 0;
 * the tests then feed keys or an input line and check the points, the log and the spawned objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/FlowWorld.h"
#include "battle/Map.h"
#include "core/configs.h"
#include "engine/Scene.h"
#include "engine/input/InputEvent.h"
#include "game/cheat.h"
#include "lobby/Lobby_map.h"
#include "playerdata/userData_stats.h"

using namespace qm;
using engine::input::InputEvent;
using Key = engine::input::Key;

namespace {

// The developer console's battle commands during a tiny-map battle.
class ConsoleBattle : public qmtest::FlowWorld {
  protected:
    ConsoleBattle() {
        // Set before the component is added and its first frame runs, so the console starts out
        // enabled.
        config_system::data()["isCheat"] = true;
        v::trSystem()->AddComponent<cheat>();
        game.WaitFrames(1);
        userData::selected_stage_id_tiny(0);
        Begin("tiny", 0);
    }
    // Press and release fall in separate frames, so the key is down for one full frame and the
    // next call counts as a new press.
    void Key1(Key k) {
        auto* input = engine::input::InputSystem::Current();
        input->Push(InputEvent::KeyPress(k));
        game.Runtime().Frame();
        input->Push(InputEvent::KeyRelease(k));
        game.Runtime().Frame();
    }
};

TEST_F(ConsoleBattle, ShortcutsFillThePointsAndStepTheStage) {
    Key1(Key::E);
    EXPECT_EQ(Battle::exp_point, Battle::exp_point_max - 1);
    // Remembers the log's length so that just the lines written after the key press can match.
    const size_t from = engine::LogLines().size();
    Key1(Key::RightArrow);
    EXPECT_EQ(Lobby_map::selected_stageId(), 1);
    EXPECT_TRUE(Logged("NAV PATH : new/map/mobile_tiny/nav/1", from));
    int maps = 0;
    for (engine::GameObject* c : World("layout")->Children()) maps += c->name() == "map";
    EXPECT_EQ(maps, 1) << "the stage's map replaces the old one";
}

TEST_F(ConsoleBattle, TheEnemyCommandSpawnsAtTheFirstSpawnPoint) {
    // The enemy's template, or a plain one where the enemies' module has none.
    if (!engine::Templates::Exists("new/enemy/3")) {
        auto enemy = std::make_unique<engine::GameObject>("3");
        enemy->CreateChild("hitbox");
        engine::Templates::Register("new/enemy/3", std::move(enemy));
    }
    // The first entry is the prompt and the second the typed text, the state CheckKey reads when a
    // command is entered.
    cheat::inputStr = {cheat::kPrompt, "enemy 3"};
    Run(cheat::CheckKey());
    engine::GameObject* layer = World("layout/enemy");
    ASSERT_EQ(layer->childCount(), 1u);
    engine::GameObject& spawned = layer->child(0);
    EXPECT_EQ(spawned.position().xy(), Map::spawnPoints.front()->position().xy());
    EXPECT_EQ(spawned.localScale(), v::default_size);
    ASSERT_NE(spawned.GetComponent<Enemy>(), nullptr);
    // Exactly one component: spawning must not add a second Enemy where the template already
    // brings one.
    EXPECT_EQ(spawned.GetComponents<Enemy>().size(), 1u);
}

}  // namespace
