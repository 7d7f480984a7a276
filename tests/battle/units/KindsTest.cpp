/*
 * Checks arrow, ice arrow, cannon, multi cannon and balloon bomb towers, a boomerang soldier and a
 * hot heart life tower against enemies at chosen distances. Some tests let the world run until a
 * bullet appears and follow its flight and hit; others call a tower's splash or the shared hit
 * step directly, to check damage without a flight. Chances are set to 0 or 1 so that random rolls
 * have one outcome. Damage is mostly read through a pair of helpers that give an enemy a fixed,
 * large amount of hit points and subtract what is left.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Enemy_buff_stun.h"
#include "battle/Unit_mover.h"
#include "battle/units/BehaveAWorld.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_lifetower_hotHeart.h"
#include "battle/units/Unit_soldier_bumerang.h"
#include "battle/units/Unit_tower_arrow.h"
#include "battle/units/Unit_tower_arrow_ice.h"
#include "battle/units/Unit_tower_balloonbomb.h"
#include "battle/units/Unit_tower_cannon.h"
#include "battle/units/Unit_tower_cannon_multi.h"

using behave_a::Stats;
using behave_a::World;

namespace {

// Gives the enemy enough hit points to survive each hit in these tests. Call it before any damage
// is dealt, because it overwrites hp.
qm::Enemy& Tough(qm::Enemy& e) {
    e.hp = e.hp_max = 100000;
    return e;
}

// Valid only for an enemy prepared by Tough, whose 100000 must match this one. Near 100000 a float
// moves in steps of 1/128, so whole and half amounts of damage come back exact, while 0.3 would
// come back rounded.
float Taken(const qm::Enemy& e) {
    return 100000 - e.hp;
}

}  // namespace

TEST(ArrowTower, ShootsTheNearestWithTheHeadTurnedToIt) {
    World w;
    w.MakeEnemy({0, 45});
    // The enemies stand 45, 20 and 40 away, all within the range of 50, and the nearest is neither
    // first nor last in creation order, so picking by order would fail.
    qm::Enemy& nearest = Tough(w.MakeEnemy({-20, 0}));
    w.MakeEnemy({40, 0});
    engine::GameObject& obj = w.MakeUnit(
        0, {0, 0},
        Stats({{"range", 50}, {"atk", 12}, {"cool_atk", 1}, {"critical_rate", 0}, {"bullet_speed", 60}}));
    auto* tower = obj.GetComponent<qm::Unit_tower_arrow>();
    ASSERT_NE(tower, nullptr);
    // Found by the first search at 0.5 s; the head turns to it at once.
    w.Seconds(0.6);
    EXPECT_EQ(tower->enemy.Get(), &nearest);
    EXPECT_NEAR(engine::Find(obj, "sprite/body/pivot")->rotation(), 90, 1e-3);  // up axis towards −x
    EXPECT_EQ(behave_a::BulletCount(w), 0u);
    // Ready at 1 s: one arrow, leaving turned towards the target.
    w.RunUntilBullet();
    ASSERT_EQ(behave_a::BulletCount(w), 1u);
    // The arrow's zero rotation points along +x and the head's along +y, so the same direction
    // reads 180 here and 90 above. The arrow is turned to the enemy's position: aiming at the
    // hit-box point 3 higher would tilt it by about 8.5 degrees.
    EXPECT_NEAR(w.bullets->Children().front()->rotation(), 180, 1e-3);
    // About 20 units to the hit-box point (3 above the enemy) at 60/s, hitting within 10.
    w.Seconds(0.25);
    // The arrow has to cover about 10 of the 20 units before it is within reach, which takes about
    // 0.17 s at 60/s, so 0.25 s is enough for the hit but not for another shot.
    EXPECT_FLOAT_EQ(Taken(nearest), 12);
    EXPECT_EQ(behave_a::BulletCount(w), 0u);
}

TEST(IceArrowTower, StunsAndOnlySetsTheDurationOfAnExistingStun) {
    for (bool alreadyStunned : {false, true}) {
        World w;
        qm::Enemy& e = Tough(w.MakeEnemy({30, 0}));
        if (alreadyStunned) {
            auto& running = e.gameObject().AddComponent<qm::Enemy_buff_stun>();
            // A duration of 5 and an elapsed time of 0.3 s differ from what a fresh stun of 0.7 s
            // would hold, so the checks below can tell an adjusted stun from a replaced one.
            running.Init(5);
            running.timer = 0.3f;
        }
        w.MakeUnit(3, {0, 0},
                   Stats({{"range", 50},
                          {"atk", 8},
                          {"cool_atk", 0.5f},
                          {"critical_rate", 0},
                          {"bullet_speed", 600},
                          {"stun", 0.7f}}));
        // At 600/s the arrow crosses the 30 units in 0.05 s, so the shot due at 0.5 s has landed
        // by now and the next is not due before 1 s.
        w.Seconds(0.6);
        const auto buffs = e.gameObject().GetComponents<qm::Enemy_buff_stun>();
        // Exactly one: a hit on a stunned enemy must reuse the component already there, since a
        // second one would run its own timer.
        ASSERT_EQ(buffs.size(), 1u) << alreadyStunned;
        EXPECT_FLOAT_EQ(buffs[0]->duration, 0.7f) << alreadyStunned;
        if (alreadyStunned) {
            EXPECT_GE(buffs[0]->timer, 0.3f);  // the running stun keeps its elapsed time
        }
        EXPECT_EQ(behave_a::LiveChildren(*w.fx), 1u) << "one ice hit effect";
    }
}

TEST(HotHeart, BurstFallsOffWithDistanceAndSparesFlyers) {
    struct Case {
        float distance;
        bool fly;
        float factor;
    };
    // Within 30 units the factor is 1 − 0.9 × distance / 30: at 15 that is 0.55 and at 30 it is
    // 0.1, then it drops straight to 0. The flyer at 10 would take 0.7 if it counted as a target.
    const Case cases[] = {
        {0, false, 1}, {15, false, 0.55f}, {30, false, 0.1f}, {30.1f, false, 0}, {10, true, 0}};
    for (bool critical : {false, true}) {
        World world;
        // The cooldown of 99 s keeps the tower from attacking by itself, so the damage comes from
        // the direct call below alone.
        engine::GameObject& obj = world.MakeLifetower(101, {-100, 0},
                                                      Stats({{"range", 200},
                                                             {"atk", 10},
                                                             {"cool_atk", 99},
                                                             {"critical_rate", critical ? 1.f : 0.f},
                                                             {"bullet_speed", 50}}));
        auto* heart = obj.GetComponent<qm::Unit_lifetower_hotHeart>();
        ASSERT_NE(heart, nullptr);
        std::vector<qm::Enemy*> hit;
        for (const Case& c : cases) hit.push_back(&Tough(world.MakeEnemy({c.distance, 0}, c.fly)));
        world.Frames(1);  // the behaviour links its owner when it starts
        // The burst is centred on the tower's current target, so it must be set first. Using the
        // enemy at x 0 makes the distances in the table equal to the other enemies' x.
        heart->enemy = hit[0];
        heart->Hit_splash();
        for (size_t i = 0; i < hit.size(); ++i)
            EXPECT_NEAR(Taken(*hit[i]), cases[i].factor * 10 * (critical ? 2 : 1), 1e-4)
                << "distance " << cases[i].distance << " critical " << critical;
    }
}

TEST(BoomerangSoldier, ThrowsAtTheFarthestAndHitsEveryHitBoxItEnters) {
    World w;
    // The farthest of 10, 40 and 60 within a range of 50 is the one at 40; one standing on
    // the soldier is never taken. (Their hit boxes lie off the boomerang's path.)
    qm::Enemy& onTheSoldier = w.MakeEnemy({0, 0});
    engine::Find(onTheSoldier.gameObject(), "hitbox")->SetLocalPosition({0, -30, 0});
    w.MakeEnemy({-10, 0});
    qm::Enemy& target = Tough(w.MakeEnemy({40, 0}));
    w.MakeEnemy({-60, 0});
    // Hit boxes (3 above their enemy) on the outward half above the line and the return half below.
    qm::Enemy& above = Tough(w.MakeEnemy({20, 4}));
    // Its hit box is at (20, -7) and the one of the enemy above at (20, 7), on either side of the
    // middle of the 40-unit throw.
    qm::Enemy& below = Tough(w.MakeEnemy({20, -10}));
    engine::GameObject& obj = w.MakeUnit(
        26, {0, 0},
        Stats({{"range", 50}, {"atk", 15}, {"cool_atk", 3}, {"critical_rate", 0}, {"bullet_speed", 100}}));
    auto* soldier = obj.GetComponent<qm::Unit_soldier_bumerang>();
    ASSERT_NE(soldier, nullptr);
    // Being moved: the cooldown runs, nothing is thrown.
    auto& mover = obj.AddComponent<qm::Unit_mover>();
    // Longer than the cooldown of 3 s, so the soldier becomes ready while it may not throw, and
    // the readiness must still be there afterwards.
    w.Seconds(3.2);
    EXPECT_TRUE(soldier->isReadyShoot);
    EXPECT_EQ(behave_a::BulletCount(w), 0u);
    engine::Destroy(mover);
    w.Frames(2);
    // Readiness is spent as soon as the target is taken, before the boomerang exists; the throw
    // follows after the wind-up.
    EXPECT_FALSE(soldier->isReadyShoot);
    EXPECT_EQ(soldier->enemy.Get(), &target);
    // The wind-up of 0.2 s, then the boomerang; the target is let go for the next search.
    w.Seconds(0.25);
    ASSERT_EQ(behave_a::BulletCount(w), 1u);
    auto* flight = obj.GetComponent<qm::Unit_soldier_bumerang_bullet>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->pos_target, (engine::Vec2{40, 0}));
    EXPECT_FLOAT_EQ(flight->arcHeight, -7);  // a throw to the right
    EXPECT_FALSE(soldier->enemy);
    // Each half lasts 1 / (0.015 × 100) s; the three hit boxes on the way are each entered
    // once, and each entry leaves a hit effect (that lasts 1 s).
    size_t effects = 0, live = 0;
    // Out and back take 2 × 0.667 s, about 80 frames at 60 a second, so 87 frames cover the whole
    // flight.
    for (int frame = 0; frame < 87; ++frame) {
        w.Frames(1);
        const size_t now = behave_a::LiveChildren(*w.fx);
        // Adds up the rises frame by frame, because an early effect may have expired before the
        // last one appears and a single count at the end could miss it.
        if (now > live) effects += now - live;
        live = now;
    }
    EXPECT_EQ(behave_a::BulletCount(w), 0u);
    EXPECT_EQ(effects, 3u);
    // Exactly 15 each: passing through a hit box over several frames must not repeat the damage.
    for (qm::Enemy* e : {&target, &above, &below}) EXPECT_FLOAT_EQ(Taken(*e), 15);
}

TEST(Cannon, ShellsLandAfterTheSameTimeWithinRange) {
    // Targets at 30 % and 100 % of the range: both shells land range / bullet_speed = 0.5 s later.
    for (float distance : {15.0f, 50.0f}) {
        World w;
        w.MakeEnemy({distance, 0});
        engine::GameObject& obj = w.MakeUnit(7, {0, 0},
                                             Stats({{"range", 50},
                                                    {"atk", 10},
                                                    {"cool_atk", 2},
                                                    {"critical_rate", 0},
                                                    {"splash_radius", 20},
                                                    {"bullet_speed", 100}}));
        w.RunUntilBullet();
        auto* shell = obj.GetComponent<qm::Unit_tower_cannon_bullet>();
        ASSERT_NE(shell, nullptr);
        // The shell flies to the point where the enemy stood, not to the edge of the range.
        EXPECT_EQ(shell->end, (engine::Vec2{distance, 0}));
        // 0.48 s and then 0.54 s bracket the landing at 0.5 s. At a constant speed of 100/s, the
        // shell for the target at 15 would already be down after 0.15 s and fail the first count.
        w.Seconds(0.48);
        EXPECT_EQ(behave_a::BulletCount(w), 1u) << distance;
        w.Seconds(0.06);
        EXPECT_EQ(behave_a::BulletCount(w), 0u) << distance;
        EXPECT_EQ(behave_a::LiveChildren(*w.fx, "t"), 1u) << "the explosion";
    }
}

TEST(Cannon, SplashFallsOffToTheRimAndCriticalsDoubleTheFullDamage) {
    for (bool critical : {false, true}) {
        World world;
        // Far out of range of all the enemies and with a 99 s cooldown, the cannon cannot add a
        // shot of its own to the splash called below.
        engine::GameObject& obj = world.MakeUnit(7, {-200, 0},
                                                 Stats({{"range", 50},
                                                        {"atk", 10},
                                                        {"cool_atk", 99},
                                                        {"critical_rate", critical ? 1.f : 0.f},
                                                        {"splash_radius", 20},
                                                        {"bullet_speed", 100}}));
        qm::Enemy& centre = Tough(world.MakeEnemy({0, 0}));
        qm::Enemy& half = Tough(world.MakeEnemy({10, 0}));
        qm::Enemy& rim = Tough(world.MakeEnemy({0, 20}));
        qm::Enemy& flyer = Tough(world.MakeEnemy({5, 0}, true));
        world.Frames(1);
        obj.GetComponent<qm::Unit_tower_cannon>()->Hit_splash(0, 0);
        const float c = critical ? 20 : 10;
        EXPECT_NEAR(Taken(centre), c, 1e-4);
        // A normal hit falls off by 1 − 0.8 × distance / 20: 0.6 at 10 units gives 6, and 0.2 at
        // the rim gives 2. A critical skips the fall-off and deals 2 × 10 at each of these
        // distances.
        EXPECT_NEAR(Taken(half), critical ? 20 : 6, 1e-4);
        EXPECT_NEAR(Taken(rim), critical ? 20 : 2, 1e-4);
        // A ground enemy at this distance of 5 would take 8, so zero comes from the target type
        // and not from the fall-off.
        EXPECT_EQ(Taken(flyer), 0);  // the cannon may not take flyers
    }
}

TEST(Cannon, StandsStillWhilePausedButItsShellLands) {
    World w;
    w.MakeEnemy({30, 0});
    engine::GameObject& obj = w.MakeUnit(7, {0, 0},
                                         Stats({{"range", 50},
                                                {"atk", 10},
                                                {"cool_atk", 0.5f},
                                                {"critical_rate", 0},
                                                {"splash_radius", 20},
                                                {"bullet_speed", 100}}));
    w.RunUntilBullet();
    qm::Battle::isPause = true;
    // Read after the pause with no frame in between, so the exact comparison below holds only if a
    // paused cannon leaves its timer untouched.
    const float timer = obj.GetComponent<qm::Unit_tower_cannon>()->cool_attack_timer;
    // Four cooldowns of 0.5 s with the target still in range: a cannon that kept working would
    // have fired again.
    w.Seconds(2);
    EXPECT_EQ(behave_a::BulletCount(w), 0u);  // landed
    EXPECT_EQ(obj.GetComponent<qm::Unit_tower_cannon>()->cool_attack_timer, timer);
    // The flight component sits on the cannon's object and not on the shell, so its removal is
    // checked apart from the bullet count.
    EXPECT_EQ(obj.GetComponent<qm::Unit_tower_cannon_bullet>(), nullptr);
}

TEST(MultiCannon, FiresAtItsNearestUpToTheBulletCountInOneFrame) {
    struct Case {
        bool secondJustOutside;  // its collider inside the range, its root 51 away
        std::vector<int> targets;
    };
    // Three bullets go to the enemies at 10, 20 and 30. In the second case the enemy with its
    // collider at 20 still takes one of the three places, but gets no shell because its root is 51
    // away. The place is not passed on to the enemy at 40, hence {0, 2} and not {0, 2, 3}.
    const Case cases[] = {{false, {0, 1, 2}}, {true, {0, 2}}};
    for (const Case& c : cases) {
        World w;
        std::vector<qm::Enemy*> enemies;
        enemies.push_back(&w.MakeEnemy({10, 0}));
        if (c.secondJustOutside)
            enemies.push_back(&w.MakeEnemy({51, 0}, false, {-31, 0}));  // collider at 20
        else
            enemies.push_back(&w.MakeEnemy({20, 0}));
        enemies.push_back(&w.MakeEnemy({0, 30}));
        // This enemy and the next are within range, so only the bullet count keeps them from being
        // fired at.
        enemies.push_back(&w.MakeEnemy({-40, 0}));
        enemies.push_back(&w.MakeEnemy({0, -45}));
        enemies[2]->isCloaking = true;  // the multi cannon fires at cloaked enemies too
        engine::GameObject& obj = w.MakeUnit(30, {0, 0},
                                             Stats({{"range", 50},
                                                    {"atk", 10},
                                                    {"cool_atk", 0.5f},
                                                    {"critical_rate", 0},
                                                    {"splash_radius", 15},
                                                    {"bullet_speed", 100},
                                                    {"bullet_count", 3}}));
        w.RunUntilBullet();
        std::vector<qm::Enemy*> aimed;
        // Each shell has its own component on the tower. Reading them in the frame the first
        // bullet appears shows that the volley leaves at once, and their order shows that the
        // nearest comes first.
        for (auto* shell : obj.GetComponents<qm::Unit_tower_cannon_multi_bullet>())
            aimed.push_back(shell->enemy.Get());
        std::vector<qm::Enemy*> expected;
        for (int i : c.targets) expected.push_back(enemies[i]);
        EXPECT_EQ(aimed, expected) << "second just outside: " << c.secondJustOutside;
        // The target list is emptied by the volley, so the next one has to search anew.
        EXPECT_TRUE(obj.GetComponent<qm::Unit_tower_cannon_multi>()->enemies.empty());
    }
}

TEST(BalloonBomb, BurstsNearAnyEnemyWhileItsTowerHasATarget) {
    World w;
    w.MakeEnemy({40, 0});
    // A flyer on the way: the tower may not take it, but the balloon bursts near it.
    qm::Enemy& flyer = w.MakeEnemy({20, 3}, true);
    engine::GameObject& obj = w.MakeUnit(11, {0, 0},
                                         Stats({{"range", 50},
                                                {"atk", 10},
                                                {"cool_atk", 0.5f},
                                                {"critical_rate", 0},
                                                {"atk_double_chance", 0},
                                                {"splash_radius", 10},
                                                {"bullet_speed", 100}}));
    w.RunUntilBullet();
    // The balloon goes at the end of the frame it bursts in; the tower keeps the burst's point.
    engine::Ref<engine::GameObject> balloon(w.bullets->Children().front());
    // The reference turns false once the balloon is destroyed, which ends the loop. The limit of
    // 120 frames only stops a balloon that never bursts; at 100/s even the target at 40 is 0.4 s
    // away.
    for (int i = 0; i < 120 && balloon; ++i) w.Frames(1);
    ASSERT_FALSE(balloon) << "the balloon burst";
    const engine::Vec2 burst = obj.GetComponent<qm::Unit_tower_balloonbomb>()->pos_splash;
    // Flyer and target are about 20 apart, so a burst within 5 of the flyer cannot have been set
    // off by the target.
    EXPECT_LE(engine::Vec2::Distance(burst, flyer.gameObject().position().xy()), 5.0f);
}

TEST(StandardHit, DealsAtkOrDoubleOnACriticalAndSparesUntargetableEnemies) {
    World w;
    struct Case {
        float critical_rate;
        bool fly;
        int owner;
        float taken;
    };
    // The owner id decides which enemies may be hit: 7, the cannon, spares the flyer even on a
    // critical, while 0, the arrow tower, deals it the full 10.
    const Case cases[] = {{0, false, 7, 10}, {1, false, 7, 20}, {1, true, 7, 0}, {0, true, 0, 10}};
    for (const Case& c : cases) {
        // Each case adds another enemy at the same point, which does not disturb the others
        // because the hit goes only to the enemy passed in.
        qm::Enemy& e = Tough(w.MakeEnemy({0, 0}, c.fly));
        qm::Behaviour_steps::Standard_hit(&e, c.owner, 10, c.critical_rate, "bow");
        EXPECT_FLOAT_EQ(Taken(e), c.taken) << c.critical_rate << " " << c.fly << " " << c.owner;
    }
    qm::Behaviour_steps::Standard_hit(nullptr, 0, 10, 1, "bow");  // a target that is gone: nothing
}

TEST(BalloonBomb, DoubleChanceAndCriticalEachDoubleTheFallOffDamage) {
    struct Case {
        float double_chance;
        float critical_rate;
        float factor;
    };
    // The two doublings multiply: with both, the 6 left after the fall-off becomes 24. Unlike the
    // cannon's, this critical keeps the fall-off, so it gives 12 here and not 20.
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 2}, {1, 1, 4}};
    for (const Case& c : cases) {
        World world;
        engine::GameObject& obj = world.MakeUnit(11, {-200, 0},
                                                 Stats({{"range", 50},
                                                        {"atk", 10},
                                                        {"cool_atk", 99},
                                                        {"critical_rate", c.critical_rate},
                                                        {"atk_double_chance", c.double_chance},
                                                        {"splash_radius", 20},
                                                        {"bullet_speed", 100}}));
        qm::Enemy& half = Tough(world.MakeEnemy({10, 0}));  // fall-off 1 − 0.8 × 0.5 = 0.6
        world.Frames(1);
        obj.GetComponent<qm::Unit_tower_balloonbomb>()->Hit_splash(0, 0);
        EXPECT_NEAR(Taken(half), 6 * c.factor, 1e-4) << c.double_chance << " " << c.critical_rate;
    }
}
