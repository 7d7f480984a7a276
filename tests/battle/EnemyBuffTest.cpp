/*
 * Puts stun, slow and the shift burst on one live enemy and reads the result from its agent, its
 * flags and the icons on its health bar. An effect first ends, which restores the enemy, and its
 * component is removed about 0.1 s later. The tests therefore check the two moments apart.
 */
#include "battle/EnemyWorld.h"
#include "battle/Enemy_buff_fast.h"
#include "battle/Enemy_buff_slow.h"
#include "battle/Enemy_buff_stun.h"
#include "battle/Enemy_progress_hp.h"
#include "engine/nav/NavMeshAgent.h"

namespace enemytest {
namespace {

using qm::Enemy;

class EnemyBuffTest : public EnemyWorld {
  protected:
    Enemy& Walker() {
        Boot();
        Stage("general", 0);
        LoadMap();
        Enemy& e = Make(0, spawn);
        Frames(1);
        return e;
    }
};

TEST_F(EnemyBuffTest, ARenewedStunEndsAtItsDurationCountedFromTheFirstStart) {
    Enemy& e = Walker();
    struct Case {
        float renewed, endsAt;
    } cases[] = {{1, 1}, {2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.renewed);
        auto& stun = e.gameObject().AddComponent<qm::Enemy_buff_stun>();
        // A new component is added on the second pass, which relies on the first having been
        // removed by then.
        stun.Init(1);
        EXPECT_TRUE(e.enemy_skill.is_stun);
        EXPECT_TRUE(e.agent->isStopped());
        auto* bar = e.gameObject().GetComponent<qm::Enemy_progress_hp>();
        EXPECT_TRUE(engine::Find(*bar->objHp, "effect/stun")->activeSelf());
        RunGame(0.8);
        // Given at 0.8 s, a duration of 1 ends the stun at 1.0 s and not at 1.8 s, and a duration
        // of 2 ends it at 2.0 s. The checks below fall 0.05 s before and after that end.
        stun.Set_duration(k.renewed);
        // A stunned enemy stays still through a resume.
        e.Resume_agent();
        EXPECT_TRUE(e.agent->isStopped());
        RunGame(k.endsAt - 0.8 - 0.05);
        EXPECT_TRUE(e.enemy_skill.is_stun);
        RunGame(0.1);
        EXPECT_FALSE(e.enemy_skill.is_stun);
        EXPECT_FALSE(e.agent->isStopped());
        EXPECT_EQ(e.targetType, "base");
        EXPECT_FALSE(engine::Find(*bar->objHp, "effect/stun")->activeSelf());
        RunGame(0.15);
        EXPECT_EQ(e.gameObject().GetComponent<qm::Enemy_buff_stun>(), nullptr)
            << "removed 0.1 s after its end";
    }
}

TEST_F(EnemyBuffTest, TheStrongestSlowCountsCappedAtNinetyPercent) {
    Enemy& e = Walker();
    const float v = e.move_speed;
    auto& a = e.gameObject().AddComponent<qm::Enemy_buff_slow>();
    // The long duration keeps the slows alive for the whole test, so only Stop ends them.
    a.Init(0.3f, 99999);
    auto& b = e.gameObject().AddComponent<qm::Enemy_buff_slow>();
    b.Init(0.5f, 99999);
    // The slows do not add up: 0.3 and 0.5 leave half the speed, not a fifth. When the stronger
    // one stops, 0.3 counts again and leaves 0.7.
    EXPECT_FLOAT_EQ(e.move_speed_current(), v * 0.5f);
    EXPECT_FLOAT_EQ(e.agent->speed(), v * 0.5f);
    auto* bar = e.gameObject().GetComponent<qm::Enemy_progress_hp>();
    b.Stop();
    EXPECT_FLOAT_EQ(e.agent->speed(), v * 0.7f);
    EXPECT_TRUE(engine::Find(*bar->objHp, "effect/slow")->activeSelf()) << "another slow still holds";
    // A slowed enemy ignores the shift burst.
    e.Shift();
    EXPECT_FLOAT_EQ(e.agent->speed(), v * 0.7f);
    auto& c = e.gameObject().AddComponent<qm::Enemy_buff_slow>();
    c.Init(1, 99999);
    // A slow of 1 would halt the enemy; the cap of 0.9 leaves a tenth.
    EXPECT_NEAR(e.agent->speed(), v * 0.1f, 1e-5);
    c.Stop();
    a.Stop();
    EXPECT_FALSE(engine::Find(*bar->objHp, "effect/slow")->activeSelf());
    RunGame(0.15);
    EXPECT_TRUE(e.gameObject().GetComponents<qm::Enemy_buff_slow>().empty());
    EXPECT_FLOAT_EQ(e.agent->speed(), v);
}

// Regression (F9): a burst restarted between its end and its removal runs its whole length.
TEST_F(EnemyBuffTest, AShiftRestartedJustAfterItsEndIsNotRemovedMidBurst) {
    Enemy& e = Walker();
    const float v = e.move_speed;
    e.Shift();
    EXPECT_FLOAT_EQ(e.agent->speed(), v * 5);
    RunGame(0.55);
    auto* fast = e.gameObject().GetComponent<qm::Enemy_buff_fast>();
    ASSERT_NE(fast, nullptr);
    EXPECT_FALSE(fast->isTimer);
    EXPECT_FLOAT_EQ(e.agent->speed(), v);
    // Still within the 0.1 s before removal, so the old component is there to be restarted.
    RunGame(0.03);
    e.Shift();
    EXPECT_EQ(e.gameObject().GetComponent<qm::Enemy_buff_fast>(), fast) << "the burst is reused";
    EXPECT_FLOAT_EQ(e.agent->speed(), v * 5);
    // Runs past the moment at which the first burst's component would have been removed, while the
    // new burst still has time left.
    RunGame(0.3);
    ASSERT_NE(e.gameObject().GetComponent<qm::Enemy_buff_fast>(), nullptr);
    EXPECT_TRUE(fast->isTimer);
    EXPECT_FLOAT_EQ(e.agent->speed(), v * 5);
    RunGame(0.25);
    EXPECT_FLOAT_EQ(e.agent->speed(), v);
}

}  // namespace
}  // namespace enemytest
