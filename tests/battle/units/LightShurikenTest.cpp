#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "BehaveBWorld.h"
#include "battle/units/Unit_tower_lightWatch.h"
#include "battle/units/Unit_tower_shuriken_storm.h"
#include "battle/units/Unit_tower_shuriken_storm_bullet.h"
#include "engine/Time.h"

namespace {

using namespace behaveb;
using qm::Unit_tower_shuriken_storm;
using qm::Unit_tower_shuriken_storm_bullet;

TEST(LightWatch, TargetThatLeftTheRangeCostsAFullCooldownWithoutAShot) {
    World w;
    Stats s;
    s.range = 55, s.atk = 5, s.cool_atk = 1;
    engine::GameObject& obj = w.MakeUnit(1, {0, 0}, s);
    Enemy& e = w.MakeEnemy({30, 11});
    ASSERT_TRUE(w.RunUntil([&] { return CountNamed(w.bullets, "1") == 1; }, 90));
    e.gameObject().SetPosition({300, 300, 0});
    w.RunSeconds(1.05);  // past the next ready moment: the stored target is out of range
    auto* tower = obj.GetComponent<qm::Unit_tower_lightWatch>();
    EXPECT_EQ(tower->enemy.Get(), nullptr) << "dropped";
    EXPECT_FALSE(tower->isReadyShoot) << "the cooldown restarted";
    EXPECT_EQ(CountNamed(w.bullets, "1"), 0);
    w.MakeEnemy({30, 11});
    w.RunSeconds(0.8);
    EXPECT_EQ(CountNamed(w.bullets, "1"), 0) << "waits the full cooldown";
    EXPECT_TRUE(w.RunUntil([&] { return CountNamed(w.bullets, "1") == 1; }, 20));
}

TEST(ShurikenStorm, ThrowsTwoOppositeShurikensEveryCooldownAndTurnsItsPinPerFrame) {
    for (double scale : {1.0, 3.0}) {
        SCOPED_TRACE(scale);
        World w;
        Stats s;
        s.range = 1000, s.cool_atk = 0.5f, s.bullet_speed = 1;  // shurikens that stay around
        engine::GameObject& obj = w.MakeUnit(9, {0, 0}, s);
        w.Run(1);  // the tower starts and turns its pin once at the normal speed
        engine::Time::SetTimeScale(scale);
        w.Run(66);
        auto* tower = obj.GetComponent<Unit_tower_shuriken_storm>();
        EXPECT_NEAR(std::remainder(tower->trPivot->localRotation() + 2 * 67, 360.0), 0, 0.01)
            << "2 degrees clockwise per frame";
        int volleys = scale == 1 ? 2 : 6;
        EXPECT_EQ(CountNamed(w.bullets, "bullet_shuriken"), 2 * volleys) << "no enemy needed";
        std::vector<Unit_tower_shuriken_storm_bullet*> all;
        for (engine::GameObject* c : w.bullets->Children())
            if (auto* b = c->GetComponent<Unit_tower_shuriken_storm_bullet>()) all.push_back(b);
        ASSERT_GE(all.size(), 2u);
        EXPECT_NEAR(all[0]->dir.x + all[1]->dir.x, 0, 1e-4) << "a pair flies apart";
        EXPECT_NEAR(all[0]->dir.y + all[1]->dir.y, 0, 1e-4);
        engine::Time::SetTimeScale(1);
    }
}

}  // namespace
