/*
 * Puts a unit of id 2 into a simulated battle and follows the experience it produces. An orb named
 * "2" appears under the world's bullets node, and the experience counter is expected to rise only
 * once that orb is gone. The counters and the pause flag are static, so the fixture and the tests
 * set them back themselves.
 */
#include "BehaveBWorld.h"
#include "battle/Battle_expPoint.h"
#include "battle/units/Unit_tower_lifeCrystal.h"
#include "battle/units/Unit_tower_lifeCrystal_bullet.h"

namespace {

using namespace behaveb;

// A life crystal at the origin: its orbs start at (5, 11) and fly to 30 above the experience
// display, which stands at the origin.
class LifeCrystal : public ::testing::Test {
  protected:
    LifeCrystal() {
        // Static counters outlive a test, so they start from zero here. The maximum of 20 stays
        // above the 7 that one orb adds.
        qm::Battle::exp = 0;
        qm::Battle::exp_point = 0;
        qm::Battle::exp_max = 20;
        s.produce_life = 7, s.cool_atk = 1;
    }
    World w;
    Stats s;
};

TEST_F(LifeCrystal, OrbAddsTheCrystalsExperienceWhenItArrives) {
    engine::GameObject& obj = w.MakeUnit(2, {0, 0}, s);
    ASSERT_TRUE(w.RunUntil([&] { return engine::Find(*w.bullets, "2") != nullptr; }, 90));
    EXPECT_FLOAT_EQ(qm::Battle::exp, 0) << "not before it arrives";
    EXPECT_NEAR(engine::Find(*w.bullets, "2")->localScale().x, 8.5, 1e-4);
    ASSERT_TRUE(w.RunUntil([&] { return engine::Find(*w.bullets, "2") == nullptr; }, 60));
    EXPECT_FLOAT_EQ(qm::Battle::exp, 7);
    EXPECT_TRUE(obj.GetComponents<qm::Unit_tower_lifeCrystal_bullet>().empty())
        << "the orb's component went too";
}

TEST_F(LifeCrystal, PauseStopsTheCooldownButNotAnOrbInFlight) {
    engine::GameObject& obj = w.MakeUnit(2, {0, 0}, s);
    ASSERT_TRUE(w.RunUntil([&] { return engine::Find(*w.bullets, "2") != nullptr; }, 90));
    qm::Battle::isPause = true;
    // Read after the pause begins, so an equal value 1.5 seconds later means the cooldown stood
    // still.
    float timer = obj.GetComponent<qm::Unit_tower_lifeCrystal>()->cool_attack_timer;
    w.RunSeconds(1.5);
    EXPECT_FLOAT_EQ(qm::Battle::exp, 7) << "the orb arrived";
    EXPECT_FLOAT_EQ(obj.GetComponent<qm::Unit_tower_lifeCrystal>()->cool_attack_timer, timer);
    EXPECT_EQ(engine::Find(*w.bullets, "2"), nullptr) << "and no new one came";
    // The flag is static and would keep later tests paused.
    qm::Battle::isPause = false;
}

TEST_F(LifeCrystal, RemovedBeforeItsFirstCooldownProducesNothing) {
    engine::GameObject& obj = w.MakeUnit(2, {0, 0}, s);
    w.RunSeconds(0.5);
    // The crystal goes at 0.5 of its 1 second cooldown, and the world then runs on to 2 seconds,
    // well past the moment the first orb would have come.
    engine::Destroy(obj);
    w.RunSeconds(1.5);
    EXPECT_FLOAT_EQ(qm::Battle::exp, 0);
    EXPECT_EQ(engine::Find(*w.bullets, "2"), nullptr);
}

}  // namespace
