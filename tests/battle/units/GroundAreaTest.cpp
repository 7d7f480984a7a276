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

// The slow buffs an enemy carries that have not been removed yet.
std::vector<Enemy_buff_slow*> Slows(Enemy& e) {
    std::vector<Enemy_buff_slow*> out;
    for (auto* b : e.gameObject().GetComponents<Enemy_buff_slow>())
        if (!b->IsBeingDestroyed()) out.push_back(b);
    return out;
}

// The swamp (23) at the origin covers x -5 to 25, the small swamp (24) at x 20 covers x 15 to
// 35; both y -5 to 15.
class Swamps : public ::testing::Test {
  protected:
    Swamps() {
        Stats big, small;
        big.enemy_slow_amount = 0.3f;
        small.enemy_slow_amount = 0.5f;
        swamp = &w.MakeUnit(23, {0, 0}, big);
        smallSwamp = &w.MakeUnit(24, {20, 0}, small);
        w.Run(2);
    }
    void Walk(Enemy& e, float x, double seconds = 0.2) {
        e.gameObject().SetPosition({x, 5, 0});
        w.RunSeconds(seconds);
    }
    World w;
    engine::GameObject* swamp = nullptr;
    engine::GameObject* smallSwamp = nullptr;
};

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

}  // namespace
