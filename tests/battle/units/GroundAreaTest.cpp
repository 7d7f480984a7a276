/*
 * Runs ground spikes, punch towers and swamps in a simulated battle world and checks which enemies
 * they damage, push or slow. Each test places units and enemies by position, lets simulated time
 * pass, and then reads hit points, body velocities or buff components. The swamp tests share a
 * fixture with two overlapping swamps and read the slows through helpers that skip buffs already
 * marked for destruction.
 */
#include <algorithm>
#include <vector>

#include "BehaveBWorld.h"
#include "battle/Enemy_buff_slow.h"
#include "battle/units/Unit_tower_groundSpike.h"
#include "battle/units/Unit_tower_punch.h"
#include "battle/units/Unit_tower_swamp.h"

namespace {

using namespace behaveb;
using qm::Enemy_buff_slow;

// A ground spike at the origin covers x and y from -5 to 15 with its footprint.
TEST(GroundSpike, StabsOnlyTheEnemiesOnItsFootprint) {
    World w;
    Stats s;
    // The first stab is due at 0.5 s and a second not before 1.0 s, so the 0.6 s run below costs
    // the enemy exactly 9.
    s.atk = 9, s.cool_atk = 0.5f;
    w.MakeUnit(6, {0, 0}, s);
    Enemy& on = w.MakeEnemy({5, 5});
    Enemy& beside = w.MakeEnemy({25, 5});
    w.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(on.hp, on.hp_max - 9);
    EXPECT_FLOAT_EQ(beside.hp, beside.hp_max);
    EXPECT_NE(engine::Find(*w.fxs, "fx_hit"), nullptr) << "the hit effect";
}

// Both strike only ground enemies (their rows target no flying ones).
TEST(AreaTowers, StayReadyWithOnlyUntargetableEnemiesAndStrikeTheFirstFrameATargetEnters) {
    struct Case {
        int id;
        engine::Vec2 inside;
    } cases[] = {{6, {5, 5}}, {28, {5, 25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        World w;
        Stats s;
        s.atk = 4, s.cool_atk = 0.3f, s.range = 30;
        engine::GameObject& tower = w.MakeUnit(c.id, {0, 0}, s);
        Enemy& flyer = w.MakeEnemy(c.inside);
        flyer.enemy_skill.is_fly = true;
        // One second is more than three cooldowns of 0.3 s. A tower that spent its readiness on
        // the flyer would be recharging at some point, and the walker below could then wait for
        // its strike.
        w.RunSeconds(1);
        EXPECT_FLOAT_EQ(flyer.hp, flyer.hp_max);
        bool ready = c.id == 6 ? tower.GetComponent<qm::Unit_tower_groundSpike>()->isReadyShoot
                               : tower.GetComponent<qm::Unit_tower_punch>()->isReadyShoot;
        EXPECT_TRUE(ready);
        Enemy& walker = w.MakeEnemy(c.inside);
        // The limit of 3 is in frames, far shorter than the 0.3 s cooldown, so only a tower that
        // is already ready can pass.
        EXPECT_TRUE(w.RunUntil([&] { return walker.hp < walker.hp_max; }, 3)) << "struck at once";
        EXPECT_FLOAT_EQ(flyer.hp, flyer.hp_max);
    }
}

// A punch tower facing up at the origin: its box runs from y 5 to 35 over x -5 to 15. Its
// enemies here have dynamic bodies, so the push shows as their velocity.
TEST(Punch, PushesAndHitsEveryEnemyInItsBoxStraightAwayFromTheTower) {
    World w;
    Stats s;
    s.atk = 6, s.cool_atk = 0.5f, s.range = 30;
    w.MakeUnit(28, {0, 0}, s);
    struct Case {
        engine::Vec2 at;
        bool resistant;
    } cases[] = {{{-2, 15}, false}, {{12, 30}, false}, {{5, 25}, true}};
    std::vector<Enemy*> in;
    for (const Case& c : cases) {
        Enemy& e = w.MakeEnemy(c.at);
        auto* body = e.gameObject().GetComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        // The checks below read the velocity through rb, so it must refer to the body just made
        // dynamic.
        e.rb = body;
        e.enemy_skill.is_resistance_punch = c.resistant;
        in.push_back(&e);
    }
    Enemy& out = w.MakeEnemy({5, 50});
    // Stops 0.05 s after the attack due at 0.5 s: each enemy has lost 6 once, and the velocities
    // are read before a second punch could add to them.
    w.RunSeconds(0.55);
    float full = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(in[i]->hp, in[i]->hp_max - 6) << "all hit in one attack";
        engine::Vec2 v = in[i]->rb->velocity();
        engine::Vec2 away = cases[i].at.Normalized();
        // The cross product is the speed times the sine of the angle between the two directions,
        // so a tolerance scaled by the speed allows about 0.001 rad at any speed. It is also zero
        // for a pull straight towards the tower, which the dot product below rules out.
        EXPECT_NEAR(v.x * away.y - v.y * away.x, 0, 1e-3 * v.Length()) << "along the line from the tower";
        EXPECT_GT(engine::Vec2::Dot(v, away), 0) << "away from it";
        // Keeps the speed of an ordinary enemy for the comparison after the loop, where in[2]
        // relies on the resistant case being third in the list.
        if (!cases[i].resistant) full = v.Length();
    }
    EXPECT_NEAR(in[2]->rb->velocity().Length(), 0.2f * full, 0.01f * full) << "a fifth for the resistant one";
    EXPECT_FLOAT_EQ(out.hp, out.hp_max);
}

// The slow buffs an enemy carries that have not been removed yet.
std::vector<Enemy_buff_slow*> Slows(Enemy& e) {
    std::vector<Enemy_buff_slow*> out;
    for (auto* b : e.gameObject().GetComponents<Enemy_buff_slow>())
        if (!b->IsBeingDestroyed()) out.push_back(b);
    return out;
}

// Sorted, so that expectations do not depend on which swamp was entered first. Duplicates stay: a
// swamp that slowed an enemy twice would show as {0.3, 0.3}.
std::vector<float> Amounts(Enemy& e) {
    std::vector<float> a;
    for (auto* b : Slows(e)) a.push_back(b->buff_amount);
    std::sort(a.begin(), a.end());
    return a;
}

// The swamp (23) at the origin covers x -5 to 25, the small swamp (24) at x 20 covers x 15 to
// 35; both y -5 to 15.
class Swamps : public ::testing::Test {
  protected:
    // The two amounts differ so that a buff's amount tells which swamp gave it.
    Swamps() {
        Stats big, small;
        big.enemy_slow_amount = 0.3f;
        small.enemy_slow_amount = 0.5f;
        swamp = &w.MakeUnit(23, {0, 0}, big);
        smallSwamp = &w.MakeUnit(24, {20, 0}, small);
        w.Run(2);
    }
    // Sets the position in one jump, so nothing between the two points is touched. The default 0.2
    // s outlasts the 0.1 s removal delay, so an ended slow is gone when the buffs are read.
    void Walk(Enemy& e, float x, double seconds = 0.2) {
        e.gameObject().SetPosition({x, 5, 0});
        w.RunSeconds(seconds);
    }
    World w;
    engine::GameObject* swamp = nullptr;
    engine::GameObject* smallSwamp = nullptr;
};

TEST_F(Swamps, EachSwampSlowsFromEntryToExitAndEndsOnlyItsOwnBuff) {
    Enemy& e = w.MakeEnemy({-40, 5});
    Walk(e, 20);
    EXPECT_EQ(Amounts(e), (std::vector<float>{0.3f, 0.5f})) << "inside both";
    Walk(e, 30);
    EXPECT_EQ(Amounts(e), (std::vector<float>{0.5f})) << "left the 0.3 swamp";
    Walk(e, 60);
    EXPECT_TRUE(Slows(e).empty()) << "left both";
}

TEST_F(Swamps, ReEntryWithinTheRemovalDelayGetsANewBuffThatTheNextExitEnds) {
    Enemy& e = w.MakeEnemy({0, 5});
    w.Run(3);
    ASSERT_EQ(Amounts(e), (std::vector<float>{0.3f}));
    // The enemy is away for only 0.04 s, so the first buff's removal is still pending when it
    // returns. Had the return kept that old buff, the removal would leave the enemy unslowed
    // inside the swamp.
    Walk(e, -40, 0.04);
    Walk(e, 0, 0.04);  // back within 0.1 s
    w.RunSeconds(0.2);
    EXPECT_EQ(Amounts(e), (std::vector<float>{0.3f})) << "the new buff lasts";
    Walk(e, -40);
    EXPECT_TRUE(Slows(e).empty()) << "and ends at the next exit";
}

TEST_F(Swamps, FlyingEnemyIsListedButNotSlowed) {
    Enemy& e = w.MakeEnemy({-40, 5});
    e.enemy_skill.is_fly = true;
    Walk(e, 0);
    auto* collector =
        engine::Find(*swamp, "col_slow")->GetComponent<qm::Unit_tower_swamp_collider_collector>();
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->overlap_enemies.size(), 1u);
    EXPECT_TRUE(Slows(e).empty());
}

// Regression: a removed swamp left the enemies inside it slowed for 99,999 s.
TEST_F(Swamps, RemovedSwampEndsTheSlowsItGave) {
    Enemy& e = w.MakeEnemy({20, 5});
    w.Run(3);
    ASSERT_EQ(Amounts(e), (std::vector<float>{0.3f, 0.5f}));
    engine::Destroy(*swamp);
    w.RunSeconds(0.2);
    EXPECT_EQ(Amounts(e), (std::vector<float>{0.5f})) << "the other swamp's slow stays";
}

}  // namespace
