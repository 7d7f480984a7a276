#include "BehaveBWorld.h"
#include "battle/Enemies.h"
#include "battle/units/Unit_tower_portal.h"
#include "battle/units/Unit_tower_seekerseye.h"
#include "engine/anim/Animator.h"

namespace {

using namespace behaveb;

// A portal facing up at the origin: its box runs from y 5 to 35 over x -5 to 15; the map has
// one spawn point at (-150, 0).
class Portal : public ::testing::Test {
  protected:
    Portal() {
        spawn = &engine::CreateObject("spawn");
        spawn->SetPosition({-150, 0, 0});
        qm::Map::spawnPoints = {engine::Ref<engine::GameObject>(spawn)};
    }
    ~Portal() override { qm::Map::spawnPoints.clear(); }
    World w;
    engine::GameObject* spawn = nullptr;
};

TEST_F(Portal, NeverTakesEnemiesResistantToPortals) {
    Stats s;
    s.bullet_count = 3, s.cool_atk = 0.3f, s.range = 30;
    engine::GameObject& tower = w.MakeUnit(16, {0, 0}, s);
    Enemy& e = w.MakeEnemy({5, 20});
    e.enemy_skill.is_resistance_portal = true;
    w.RunSeconds(1);
    EXPECT_EQ(e.gameObject().position().xy(), (engine::Vec2{5, 20}));
    EXPECT_TRUE(tower.GetComponent<qm::Unit_tower_portal>()->isReadyShoot) << "stays ready";
}

engine::anim::Animator& EyeAnim(engine::GameObject& seeker) {
    return *seeker.GetComponentInChildren<engine::anim::Animator>(true);
}

TEST(Seekerseye, PlaysCloseWithNoEnemyAndLooksAtTheFirstOneAtOnce) {
    World w;
    engine::GameObject& obj = w.MakeUnit(5, {0, 0});
    auto* eye = obj.GetComponent<qm::Unit_tower_seekerseye>();
    w.RunSeconds(1);
    EXPECT_EQ(EyeAnim(obj).currentState(), "close");
    Enemy& e = w.MakeEnemy({5, 60});
    w.Run(1);
    EXPECT_EQ(eye->enemy.Get(), &e);
    EXPECT_EQ(EyeAnim(obj).currentState(), "lock");
    EXPECT_GE(eye->cool_search, 3);
    EXPECT_LE(eye->cool_search, 6);
    EXPECT_NEAR(eye->trPivot->rotation(), 0, 0.5) << "its up axis points at the enemy straight above";
}

}  // namespace
