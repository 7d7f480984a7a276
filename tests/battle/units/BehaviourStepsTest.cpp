#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Enemy_buff_stun.h"
#include "battle/units/BehaveAWorld.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_lifetower_frostStone.h"
#include "battle/units/Unit_tower_arrow.h"
#include "battle/units/Unit_tower_arrow_ice.h"
#include "engine/Time.h"

namespace steps = qm::Behaviour_steps;
using behave_a::World;

namespace {

// A search-then-shoot tower with fixed stats: it runs the shared shape-A frame and counts
// the projectiles it would make.
class ProbeTower : public engine::Component {
  public:
    void Update() override { steps::Shape_A_homing(*this, nullptr); }
    float cool_atk() const { return coolAtk; }
    float range() const { return rangeValue; }
    bool IsTargetInRange() const { return steps::IsInRange(gameObject().position(), enemy, range()); }
    void Make_bullet() { ++shots; }

    bool isActive = true;
    engine::Ref<qm::Enemy> enemy;
    float cool_attack_timer = 0;
    bool isReadyShoot = false;
    float cool_search = 0.5f;
    float cool_search_timer = 0;
    bool isReadySearch = false;
    engine::Ref<qm::Unit> unit;
    engine::Ref<engine::anim::Animator> anim;
    float coolAtk = 1;
    float rangeValue = 50;
    int shots = 0;
};

}  // namespace

TEST(CircleSearch, TakesTheNearestWithinRangeAndCountsTheRimIn) {
    World w;
    qm::Enemy& far = w.MakeEnemy({40, 0});
    qm::Enemy& rim = w.MakeEnemy({0, 50});  // exactly at range
    w.Frames(1);
    engine::Ref<qm::Enemy> target;
    EXPECT_TRUE(steps::Circle_search({0, 0, 0}, 50, 0, target));
    EXPECT_EQ(target.Get(), &far);

    far.gameObject().SetPosition({60, 0, 0});
    w.Frames(1);
    target = nullptr;
    EXPECT_TRUE(steps::Circle_search({0, 0, 0}, 50, 0, target));
    EXPECT_EQ(target.Get(), &rim);
}

TEST(CircleSearch, OfEqualDistancesTheEarlierInQueryOrderWins) {
    // Query order is the colliders' creation order, whatever their positions.
    for (bool leftFirst : {true, false}) {
        World w;
        qm::Enemy& first = w.MakeEnemy({leftFirst ? -20.f : 20.f, 0});
        w.MakeEnemy({leftFirst ? 20.f : -20.f, 0});
        w.Frames(1);
        engine::Ref<qm::Enemy> target;
        ASSERT_TRUE(steps::Circle_search({0, 0, 0}, 50, 0, target));
        EXPECT_EQ(target.Get(), &first) << "left created first: " << leftFirst;
    }
}

TEST(CircleSearch, MeasuresFromTheColliderAndKeepsTheOldTargetWhenNothingQualifies) {
    World w;
    qm::Enemy& old = w.MakeEnemy({200, 0});
    // The root lies in range but its collider 51 away: overlapping the circle, not kept.
    w.MakeEnemy({45, 0}, false, {6, 0});
    qm::Enemy& flyer = w.MakeEnemy({10, 0}, true);
    w.Frames(1);
    engine::Ref<qm::Enemy> target = old;
    // The cannon (7) may not take flyers: the query meets colliders, nothing is kept.
    EXPECT_TRUE(steps::Circle_search({0, 0, 0}, 50, 7, target));
    EXPECT_EQ(target.Get(), &old);
    // The arrow tower (0) takes flyers.
    EXPECT_TRUE(steps::Circle_search({0, 0, 0}, 50, 0, target));
    EXPECT_EQ(target.Get(), &flyer);
    // An empty circle answers false and changes nothing.
    EXPECT_FALSE(steps::Circle_search({-500, 0, 0}, 50, 0, target));
    EXPECT_EQ(target.Get(), &flyer);
}

TEST(CircleSearch, AnUntargetableNearerEnemyLeavesTheNextNearestTheAnswer) {
    // In query order: a ground enemy at 30, a flyer at 10 that the cannon may not take, a
    // ground enemy at 20. The flyer must not count as the best distance for the cannon.
    World w;
    w.MakeEnemy({30, 0});
    qm::Enemy& flyer = w.MakeEnemy({-10, 0}, true);
    qm::Enemy& ground = w.MakeEnemy({0, 20});
    w.Frames(1);
    engine::Ref<qm::Enemy> target;
    ASSERT_TRUE(steps::Circle_search({0, 0, 0}, 50, 7, target));
    EXPECT_EQ(target.Get(), &ground);
    ASSERT_TRUE(steps::Circle_search({0, 0, 0}, 50, 0, target));
    EXPECT_EQ(target.Get(), &flyer);
}

TEST(Targetable, OnlyTheFlyRuleCounts) {
    struct Case {
        bool fly;
        bool cloaked;
        int owner;
        bool expected;
    };
    const Case cases[] = {
        {false, false, 7, true},                              // ground enemy, ground-only cannon
        {true, false, 7, false},                              // flyer, ground-only cannon
        {true, false, 0, true},                               // flyer, arrow tower targets "both"
        {true, false, 101, false},                            // flyer, hot heart targets "ground"
        {true, false, 100, true},                             // flyer, light crystal targets "both"
        {false, true, 7, true},                               // cloaking does not matter
        {true, true, 0, true},     {true, false, -1, false},  // no owner link: no sheet row allows flyers
        {false, false, -1, true},
    };
    World w;
    qm::Enemy& e = w.MakeEnemy({0, 0});
    for (const Case& c : cases) {
        e.enemy_skill.is_fly = c.fly;
        e.isCloaking = c.cloaked;
        EXPECT_EQ(steps::isTargetable(e, c.owner), c.expected)
            << "fly " << c.fly << " cloaked " << c.cloaked << " owner " << c.owner;
    }
}

TEST(ShapeA, CooldownAndSearchRunInGameTime) {
    for (double speed : {1.0, 2.0}) {
        World w;
        engine::Time::SetTimeScale(speed);
        auto& tower = w.ally->CreateChild("tower").AddComponent<ProbeTower>();
        tower.coolAtk = 1;
        w.Frames(1);  // the speed applies from this frame on
        // No enemy: the search becomes ready after 0.5 s of game time, then queries every frame.
        const int searchFrames = static_cast<int>(0.5 * 60 / speed);
        w.Frames(searchFrames - 2);
        EXPECT_FALSE(tower.isReadySearch) << speed;
        w.Frames(3);
        EXPECT_TRUE(tower.isReadySearch) << speed;
        // The cooldown is ready after 1 s of game time: half the frames at 2x.
        const int coolFrames = static_cast<int>(1.0 * 60 / speed);
        w.Frames(coolFrames - searchFrames - 3);
        EXPECT_FALSE(tower.isReadyShoot) << speed;
        w.Frames(3);
        EXPECT_TRUE(tower.isReadyShoot) << speed;
        EXPECT_EQ(tower.shots, 0);
    }
}

TEST(ShapeA, KeepsItsTargetShootsOnEveryCooldownAndDropsItOutOfRange) {
    World w;
    qm::Enemy& e = w.MakeEnemy({30, 0});
    auto& tower = w.ally->CreateChild("tower").AddComponent<ProbeTower>();
    tower.coolAtk = 1;
    w.Seconds(0.6);
    EXPECT_EQ(tower.enemy.Get(), &e);  // found by the first search, 0.5 s in
    w.Seconds(0.5);
    EXPECT_EQ(tower.shots, 1);
    w.Seconds(1.0);
    EXPECT_EQ(tower.shots, 2);
    // Out of range at the next shot: dropped, nothing fired, a whole cooldown spent.
    e.gameObject().SetPosition({80, 0, 0});
    w.Seconds(1.0);
    EXPECT_EQ(tower.shots, 2);
    EXPECT_FALSE(tower.enemy);
    EXPECT_LT(tower.cool_attack_timer, 1.0f);
    // Cloaked in range: dropped the same way.
    e.gameObject().SetPosition({20, 0, 0});
    w.Seconds(1.2);
    EXPECT_EQ(tower.enemy.Get(), &e);
    e.isCloaking = true;
    const int before = tower.shots;
    w.Seconds(1.0);
    EXPECT_EQ(tower.shots, before);
}

TEST(ShapeA, StandsStillWhilePaused) {
    World w;
    w.MakeEnemy({30, 0});
    auto& tower = w.ally->CreateChild("tower").AddComponent<ProbeTower>();
    qm::Battle::isPause = true;
    w.Seconds(3);
    EXPECT_EQ(tower.cool_attack_timer, 0);
    EXPECT_EQ(tower.cool_search_timer, 0);
    EXPECT_FALSE(tower.enemy);
    EXPECT_EQ(tower.shots, 0);
    qm::Battle::isPause = false;
    w.Seconds(1.1);
    EXPECT_EQ(tower.shots, 1);
}

namespace {

// A tower holding `e` as its target, without an owner (so it never becomes ready) and with
// one projectile of kind B launched by hand from `from`.
template <class Tower, class Bullet>
Tower& Launch(World& w, qm::Enemy& e, engine::Vec3 from) {
    engine::GameObject& obj = w.ally->CreateChild("tower");
    obj.SetPosition({-300, 0, 0});
    auto& tower = obj.AddComponent<Tower>();
    tower.enemy = e;
    engine::GameObject& b = w.bullets->CreateChild("bullet");
    b.SetPosition(from);
    obj.AddComponent<Bullet>().Init(b);
    return tower;
}

bool Stunned(const qm::Enemy& e) {
    return e.gameObject().GetComponent<qm::Enemy_buff_stun>() != nullptr;
}

}  // namespace

TEST(HomingProjectile, HitsWithinItsHitDistanceOfTheAimPoint) {
    struct Case {
        const char* kind;
        float startDistance;
        int framesToHit;
    };
    // The ice arrow aims at the enemy's origin and hits within 10, flying 130/s without an
    // owner; the frost-stone bolt aims at the hit box and hits within 1, flying 50/s.
    const Case cases[] = {{"ice", 10.0f, 1}, {"ice", 10.5f, 2}, {"frost", 1.0f, 1}, {"frost", 1.5f, 2}};
    for (const Case& c : cases) {
        World w;
        qm::Enemy& e = w.MakeEnemy({0, 0});
        const bool ice = std::string(c.kind) == "ice";
        const engine::Vec3 aim = ice ? engine::Vec3{0, 0, 0} : e.trHitbox->position();
        const engine::Vec3 from = aim + engine::Vec3{-c.startDistance, 0, 0};
        if (ice)
            Launch<qm::Unit_tower_arrow_ice, qm::Unit_tower_arrow_ice_bullet>(w, e, from);
        else
            Launch<qm::Unit_lifetower_frostStone, qm::Unit_lifetower_frostStone_bullet>(w, e, from);
        w.Frames(c.framesToHit - 1);
        EXPECT_FALSE(Stunned(e)) << c.kind << " " << c.startDistance;
        EXPECT_EQ(behave_a::BulletCount(w), 1u) << c.kind << " " << c.startDistance;
        w.Frames(1);
        EXPECT_TRUE(Stunned(e)) << c.kind << " " << c.startDistance;
        EXPECT_EQ(behave_a::BulletCount(w), 0u) << c.kind << " " << c.startDistance;
    }
}

TEST(HomingProjectile, MovesByGameTimeFacesTheAimAndStopsOnIt) {
    World w;
    engine::GameObject& b = w.bullets->CreateChild("bullet");
    b.SetPosition({0, -20, 0});
    w.Frames(1);  // a frame of 1/60 s
    EXPECT_EQ(steps::Homing_step(b, {0, 0, 0}, 1, 60, true), steps::Flight::Moving);
    EXPECT_NEAR(b.position().y, -19, 1e-4);
    EXPECT_NEAR(b.rotation(), 90, 1e-3);  // facing +y
    // A step longer than the way left lands exactly on the aim point; the hit is the next call.
    EXPECT_EQ(steps::Homing_step(b, {0, 0, 0}, 1, 6000, false), steps::Flight::Moving);
    EXPECT_EQ(b.position(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(steps::Homing_step(b, {0, 0, 0}, 1, 6000, false), steps::Flight::Arrived);
}

TEST(HomingProjectile, VanishesWithoutAHitWhenTheTargetIsGoneOrDropped) {
    for (bool destroyEnemy : {true, false}) {
        World w;
        qm::Enemy& e = w.MakeEnemy({0, 0});
        auto& tower = Launch<qm::Unit_tower_arrow_ice, qm::Unit_tower_arrow_ice_bullet>(w, e, {-100, 0, 0});
        w.Frames(2);
        ASSERT_EQ(behave_a::BulletCount(w), 1u);
        if (destroyEnemy)
            engine::Destroy(e.gameObject());
        else
            tower.enemy = nullptr;
        w.Frames(2);
        EXPECT_EQ(behave_a::BulletCount(w), 0u) << destroyEnemy;
        if (!destroyEnemy) {
            EXPECT_FALSE(Stunned(e));
        }
        EXPECT_EQ(tower.gameObject().GetComponent<qm::Unit_tower_arrow_ice_bullet>(), nullptr);
    }
}

TEST(HomingProjectile, FliesOnAndHitsWhileTheBattleIsPaused) {
    World w;
    qm::Enemy& e = w.MakeEnemy({0, 0});
    // A frost-stone bolt 40 from the hit box at 50/s arrives after about 0.8 s and stuns for 1 s.
    auto& tower = Launch<qm::Unit_lifetower_frostStone, qm::Unit_lifetower_frostStone_bullet>(
        w, e, e.trHitbox->position() + engine::Vec3{-40, 0, 0});
    qm::Battle::isPause = true;
    w.Seconds(1.0);
    EXPECT_TRUE(Stunned(e));
    EXPECT_EQ(behave_a::BulletCount(w), 0u);
    EXPECT_EQ(tower.cool_search_timer, 0);  // the tower itself stood still
}

TEST(HomingProjectile, EndsWithItsShootersObject) {
    World w;
    qm::Enemy& e = w.MakeEnemy({0, 0});
    auto& tower = Launch<qm::Unit_tower_arrow_ice, qm::Unit_tower_arrow_ice_bullet>(w, e, {-100, 0, 0});
    w.Frames(1);
    engine::Destroy(tower.gameObject());
    w.Frames(1);
    EXPECT_EQ(behave_a::BulletCount(w), 0u);
    EXPECT_EQ(w.bullets->childCount(), 0u);
}

TEST(Stun, AnExistingStunOnlyTakesTheNewDuration) {
    World w;
    qm::Enemy& e = w.MakeEnemy({0, 0});
    auto& running = e.gameObject().AddComponent<qm::Enemy_buff_stun>();
    running.Init(5);
    running.timer = 0.4f;
    Launch<qm::Unit_lifetower_frostStone, qm::Unit_lifetower_frostStone_bullet>(w, e, e.trHitbox->position());
    w.Frames(1);
    ASSERT_EQ(e.gameObject().GetComponents<qm::Enemy_buff_stun>().size(), 1u);
    EXPECT_EQ(running.duration, 1.0f);
    EXPECT_GE(running.timer, 0.4f);  // the elapsed time was not restarted
}
