/*
 * Exercises two units by placing enemies at chosen points, letting time run and reading the
 * result. Unit 16 moves enemies from its box to a spawn point of the map, and unit 5 reveals
 * cloaking enemies within its range and reacts to an enemy through its animator and pivot. The
 * map's spawn points are static, so the portal fixture fills them before each test and empties
 * them afterwards.
 */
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
        // With a single point in the list the random choice has one possible outcome, so the tests
        // can compare positions exactly.
        qm::Map::spawnPoints = {engine::Ref<engine::GameObject>(spawn)};
    }
    // The destructor body runs before the members are destroyed, so the static list lets go of the
    // spawn object while the world still exists.
    ~Portal() override { qm::Map::spawnPoints.clear(); }
    World w;
    engine::GameObject* spawn = nullptr;
};

TEST_F(Portal, SendsAtMostBulletCountEnemiesInQueryOrderToASpawnPoint) {
    Stats s;
    // Running for 0.55 seconds covers the attack due at 0.5 but not a second one at 1.0, so two
    // enemies at most can be sent.
    s.bullet_count = 2, s.cool_atk = 0.5f, s.range = 30;
    w.MakeUnit(16, {0, 0}, s);
    std::vector<Enemy*> line;
    // All five stand inside the box, whose y runs from 5 to 35, so the bullet count is the only
    // limit. Their creation order is the order in which they are expected to be taken.
    for (float y : {10.f, 15.f, 20.f, 25.f, 30.f}) line.push_back(&w.MakeEnemy({5, y}));
    w.RunSeconds(0.55);
    for (size_t i = 0; i < line.size(); ++i) {
        engine::Vec2 at = line[i]->gameObject().position().xy();
        if (i < 2)
            EXPECT_EQ(at, (engine::Vec2{-150, 0})) << i << " at the map's (only) spawn point";
        else
            EXPECT_EQ(at.x, 5) << i << " waits for the next attack";
    }
    EXPECT_NE(engine::Find(*w.fxs, "fx_enemy_portal_in"), nullptr);
    EXPECT_NE(engine::Find(*w.fxs, "fx_enemy_portal_out"), nullptr);
}

// A map without spawn points has nowhere to send an enemy: the portal leaves it walking.
TEST_F(Portal, OnAMapWithoutSpawnPointsTheEnemyStays) {
    // Undoes what the fixture's constructor has just filled in.
    qm::Map::spawnPoints.clear();
    EXPECT_FALSE(qm::Map::spawnPoint_random().has_value());
    Stats s;
    s.bullet_count = 1, s.cool_atk = 0.3f, s.range = 30;
    w.MakeUnit(16, {0, 0}, s);
    Enemy& e = w.MakeEnemy({5, 20});
    // Longer than the 0.3 second cooldown, so an attack was due while the enemy stood in the box.
    w.RunSeconds(0.5);
    EXPECT_EQ(e.gameObject().position().xy(), (engine::Vec2{5, 20}));
    EXPECT_EQ(engine::Find(*w.fxs, "fx_enemy_portal_in"), nullptr);
}

TEST_F(Portal, NeverTakesEnemiesResistantToPortals) {
    Stats s;
    s.bullet_count = 3, s.cool_atk = 0.3f, s.range = 30;
    engine::GameObject& tower = w.MakeUnit(16, {0, 0}, s);
    Enemy& e = w.MakeEnemy({5, 20});
    // Set before any time passes, so no attack can meet the enemy without the resistance.
    e.enemy_skill.is_resistance_portal = true;
    w.RunSeconds(1);
    EXPECT_EQ(e.gameObject().position().xy(), (engine::Vec2{5, 20}));
    EXPECT_TRUE(tower.GetComponent<qm::Unit_tower_portal>()->isReadyShoot) << "stays ready";
}

engine::anim::Animator& EyeAnim(engine::GameObject& seeker) {
    return *seeker.GetComponentInChildren<engine::anim::Animator>(true);
}

// Two seeker's eyes of range 70 at the origin and at x 90 (centres x 5 and 95).
TEST(Seekerseye, RevealsCloakingEnemiesOnlyWhileInsideEveryRangeTheyEntered) {
    World w;
    auto& enemies = engine::FindPath("_system")->AddComponent<qm::Enemies>();
    engine::GameObject& a = w.MakeUnit(5, {0, 0});
    w.MakeUnit(5, {90, 0});
    w.Run(2);
    // At x 50 the enemy is 45 from both centres, well within the range of 70, so only the missing
    // skill keeps it off the list.
    Enemy& plain = w.MakeEnemy({50, 5});
    w.RunSeconds(0.2);
    EXPECT_FALSE(enemies.isResisted_cloaking_enemy(plain)) << "no cloaking skill: not listed";
    EXPECT_NE(EyeAnim(a).currentState(), "find");

    // Starts 205 away from the nearer centre, so the skill is already set when the enemy enters
    // the ranges.
    Enemy& cloaker = w.MakeEnemy({-200, 5});
    cloaker.enemy_skill.isSkill_cloaking = true;
    w.RunSeconds(0.2);
    cloaker.gameObject().SetPosition({50, 5, 0});  // inside both
    w.RunSeconds(0.1);
    EXPECT_TRUE(enemies.isResisted_cloaking_enemy(cloaker));
    EXPECT_EQ(EyeAnim(a).currentState(), "find");
    // At x -30 it is 35 from the first centre but 125 from the second.
    cloaker.gameObject().SetPosition({-30, 5, 0});  // out of the second only
    w.RunSeconds(0.1);
    EXPECT_FALSE(enemies.isResisted_cloaking_enemy(cloaker)) << "leaving either range ends the reveal";
}

TEST(Seekerseye, PlaysCloseWithNoEnemyAndLooksAtTheFirstOneAtOnce) {
    World w;
    engine::GameObject& obj = w.MakeUnit(5, {0, 0});
    auto* eye = obj.GetComponent<qm::Unit_tower_seekerseye>();
    w.RunSeconds(1);
    EXPECT_EQ(EyeAnim(obj).currentState(), "close");
    // 55 above the centre, so in range from the start; a single step is enough for the eye to take
    // it as its target.
    Enemy& e = w.MakeEnemy({5, 60});
    w.Run(1);
    EXPECT_EQ(eye->enemy.Get(), &e);
    EXPECT_EQ(EyeAnim(obj).currentState(), "lock");
    EXPECT_GE(eye->cool_search, 3);
    EXPECT_LE(eye->cool_search, 6);
    EXPECT_NEAR(eye->trPivot->rotation(), 0, 0.5) << "its up axis points at the enemy straight above";
}

}  // namespace
