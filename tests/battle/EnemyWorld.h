#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/Enemy_generator.h"
#include "battle/Map.h"
#include "core/states.h"
#include "core/v.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

// A battle world for the enemy tests: the game booted headless with its sheets (rows edited by
// the test where it needs its own figures), the wave labels, and on request the fixture map
// (a corridor from a spawn point at x = -140 to the base at x = 140) with its navigation
// mesh, spawn point and a life tower whose "col_unit" box is one cell. The battle module is
// a stub here, so the tests place what the battle's start would.
namespace enemytest {

// Sets one cell of a stage row of a wave array ("wave_general", ...).
inline void SetCell(nlohmann::json& data, const std::string& array, int id, const std::string& key,
                    const std::string& value) {
    for (auto& row : data[array])
        if (row["id"] == std::to_string(id)) row[key] = value;
}

class EnemyWorld : public ::testing::Test {
  protected:
    // Sheet edits: called with the parsed data sheet before it is loaded.
    using SheetEdit = std::function<void(nlohmann::json& data)>;

    void Boot(const SheetEdit& edit = nullptr) {
        game = std::make_unique<qmtest::TestGame>();
        game->WaitFrames(2);
        auto sheets = qmtest::GameSheets();
        if (edit) {
            for (auto& [name, text] : sheets)
                if (name == "data") {
                    auto data = nlohmann::json::parse(text);
                    edit(data);
                    text = data.dump();
                }
        }
        ASSERT_TRUE(qm::json::ParsingSheets(sheets));
        qm::states::isIngamePlay = true;
        qm::Battle::isPause = false;
        qm::userData::is_progressBar(true);
        qm::userData::is_damageNum(true);
        qm::userData::data_sys["total_kill_count"] = "0";
        labels = &engine::CreateObject("labels");
        qm::Battle::t_wave = labels->CreateChild("t_wave").AddComponent<engine::ui::Text>();
        qm::Battle::t_waveLeftTime = labels->CreateChild("t_waveLeftTime").AddComponent<engine::ui::Text>();
    }

    void Stage(const std::string& type, int stage) {
        qm::Lobby_map::selected_map_type = type;
        qm::Lobby_map::selected_stageId(stage);
    }

    // The fixture map under the battle world, its mesh live, its spawn point and life tower set.
    void LoadMap() {
        engine::GameObject* layout = engine::Get(*qm::v::trIngame(), "layout");
        engine::GameObject* map = engine::Instantiate("new/map/mobile_fixture/1", layout, {0, 0, 0});
        ASSERT_NE(map, nullptr);
        qm::Map::objMap = map;
        auto data = engine::NavMeshData::Load("new/map/mobile_fixture/nav/1");
        ASSERT_NE(data, nullptr);
        nav = engine::NavMesh::AddNavMeshData(data);
        qm::Map::spawnPoints.clear();
        engine::GameObject* tombs = engine::Find(*map, "tombs");
        for (engine::GameObject* t : tombs->Children()) qm::Map::spawnPoints.emplace_back(t);
        spawn = tombs->child(0).position().xy();
        base = engine::Find(*map, "pos_base")->position().xy();
        engine::GameObject& tower = engine::CreateObject("lifetower", layout);
        tower.SetPosition({base.x, base.y, 0});
        tower.SetLocalScale(qm::v::default_size);
        tower.CreateChild("col_unit").AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
        qm::Map::objLifetower = tower;
    }

    qm::Enemies& Controller() {
        qm::Enemies* e = qm::Enemies::Get();
        return e ? *e : qm::v::trSystem()->AddComponent<qm::Enemies>();
    }

    // An enemy of a kind made as a spawner makes it, at a world point.
    qm::Enemy& Make(int id, engine::Vec2 at) {
        int uId = qm::UniqueIds::get_newId().value_or(-1);
        qm::Enemy* e = qm::Enemy_generator::Make_enemy(Controller(), uId, id, at, 0);
        EXPECT_NE(e, nullptr) << "enemy " << id;
        return *e;
    }

    void Frames(int n) { game->WaitFrames(n); }
    // Runs frames until `seconds` more of game time have passed.
    void RunGame(double seconds) {
        double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-9) game->Runtime().Frame();
    }
    // Runs frames until the condition holds or `maxSeconds` of game time pass.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds) {
        double end = engine::Time::time() + maxSeconds;
        while (!condition()) {
            if (engine::Time::time() > end) return false;
            game->Runtime().Frame();
        }
        return true;
    }

    int EnemyCount() const {
        engine::GameObject* layer = engine::Find(*qm::v::trIngame(), "layout/enemy");
        int n = 0;
        for (engine::GameObject* c : layer->Children())
            if (!c->IsBeingDestroyed()) ++n;
        return n;
    }
    std::vector<qm::Enemy*> Live() const {
        std::vector<qm::Enemy*> out;
        for (engine::GameObject* c : engine::Find(*qm::v::trIngame(), "layout/enemy")->Children())
            if (auto* e = c->GetComponent<qm::Enemy>(); e && !c->IsBeingDestroyed()) out.push_back(e);
        return out;
    }

    std::unique_ptr<qmtest::TestGame> game;
    engine::GameObject* labels = nullptr;
    engine::NavMeshDataInstance nav;
    engine::Vec2 spawn{}, base{};
};

}  // namespace enemytest
