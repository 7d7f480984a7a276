/*
 * Checks a light watch's beam and a shuriken storm's thrown blades: when they appear, whom they
 * hit, how often and for how much. The beam tests follow the cooldown and the beam's life by
 * counting named objects among the bullets. Most shuriken tests silence the tower with a cooldown
 * of 1000 s and place one shuriken by hand, so that its path and hits are known in advance. One
 * test reloads the game's sheets with an altered row before it makes its units.
 */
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

// A light watch at the origin: its beams start at (5, 11) and reach about 55 units.
TEST(LightWatch, BeamHitsEveryEnemyItTouchedOnceAndFades) {
    World w;
    Stats s;
    s.range = 55, s.atk = 5, s.cool_atk = 2;
    w.MakeUnit(1, {0, 0}, s);
    Enemy& near = w.MakeEnemy({25, 11});
    Enemy& far = w.MakeEnemy({45, 11});
    // The first beam comes after the cooldown of 2 s, about 120 frames at 60 a second, so 150
    // leaves some slack.
    ASSERT_TRUE(w.RunUntil([&] { return CountNamed(w.bullets, "1") == 1; }, 150));
    // The beam hits about 0.5 s after it appears: nothing has happened at 0.45 s, and both enemies
    // have been hit at 0.55 s.
    w.RunSeconds(0.45);
    EXPECT_FLOAT_EQ(near.hp, near.hp_max) << "the beam hits when it ends";
    w.RunSeconds(0.1);
    EXPECT_FLOAT_EQ(near.hp, near.hp_max - 5);
    EXPECT_FLOAT_EQ(far.hp, far.hp_max - 5);
    w.RunSeconds(0.3);
    EXPECT_EQ(CountNamed(w.bullets, "1"), 0) << "gone 0.3 s after the hit";
    EXPECT_FLOAT_EQ(near.hp, near.hp_max - 5) << "once, not once per physics step";
}

TEST(LightWatch, TargetThatLeftTheRangeCostsAFullCooldownWithoutAShot) {
    World w;
    Stats s;
    s.range = 55, s.atk = 5, s.cool_atk = 1;
    engine::GameObject& obj = w.MakeUnit(1, {0, 0}, s);
    Enemy& e = w.MakeEnemy({30, 11});
    ASSERT_TRUE(w.RunUntil([&] { return CountNamed(w.bullets, "1") == 1; }, 90));
    // Moved away right after the first shot, so the tower still holds it as its target when it is
    // next ready.
    e.gameObject().SetPosition({300, 300, 0});
    w.RunSeconds(1.05);  // past the next ready moment: the stored target is out of range
    auto* tower = obj.GetComponent<qm::Unit_tower_lightWatch>();
    EXPECT_EQ(tower->enemy.Get(), nullptr) << "dropped";
    EXPECT_FALSE(tower->isReadyShoot) << "the cooldown restarted";
    // The first beam is gone after about 0.8 s, so a beam found here would be a new one.
    EXPECT_EQ(CountNamed(w.bullets, "1"), 0);
    w.MakeEnemy({30, 11});
    // The failed attempt at about 1 s restarted the cooldown, so the next shot is due at about 2
    // s. This wait ends at 1.85 s, still without a beam, and the 20 frames below reach past 2 s.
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
        // 66 frames are 1.1 s at normal speed, with volleys at 0.5 and 1.0 s. At triple speed they
        // are 3.3 s of game time, with six volleys.
        w.Run(66);
        auto* tower = obj.GetComponent<Unit_tower_shuriken_storm>();
        // The pin has turned in 67 frames, counting the one before the scale changed, to −134
        // degrees. The remainder makes −134 and 226 count as the same angle. The time scale must
        // not affect it, unlike the volleys.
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
        // The time scale is global and would carry over into the next world and later tests.
        engine::Time::SetTimeScale(1);
    }
}

// A thrown shuriken of a tower that throws no more: it starts at `from` flying along +x.
Unit_tower_shuriken_storm_bullet& Throw(World& w, engine::GameObject& tower, engine::Vec2 from) {
    w.Run(1);  // the tower has started
    // Made by hand, which fixes the start and the direction. The tower needs a very long cooldown,
    // or its own shurikens could hit the enemies too.
    engine::GameObject* obj = engine::Instantiate("new/bullet/9", nullptr, {from.x, from.y, 0});
    auto& b = obj->AddComponent<Unit_tower_shuriken_storm_bullet>();
    b.Init(*tower.GetComponent<Unit_tower_shuriken_storm>(), 1, 0);
    return b;
}

TEST(ShurikenStorm, WithoutBounceChanceAShurikenEndsAfterItsFirstHit) {
    World w;
    Stats s;
    s.range = 200, s.atk = 10, s.cool_atk = 1000, s.bullet_speed = 120, s.bounce_chance = 0;
    engine::GameObject& tower = w.MakeUnit(9, {0, -100}, s);
    Enemy& first = w.MakeEnemy({30, 0});
    Enemy& second = w.MakeEnemy({60, 0});
    engine::Ref<engine::GameObject> shuriken = Throw(w, tower, {0, 0}).gameObject();
    // At 120/s the shuriken could fly 96 units in this time, well past the second enemy at 60, so
    // only its end at the first hit spares that one.
    w.RunSeconds(0.8);
    EXPECT_FLOAT_EQ(first.hp, first.hp_max - 10);
    EXPECT_FLOAT_EQ(second.hp, second.hp_max) << "ended at the first hit";
    EXPECT_FALSE(shuriken);
}

TEST(ShurikenStorm, BouncesMakeAtMostThreeHitsTheLaterTwoAtHalfDamage) {
    World w;
    Stats s;
    // The range of 20 is both the reach of a bounce and the limit of a flight. Neighbours stand 14
    // apart, so each bounce has a target, but the outer two are 28 apart and out of each other's
    // reach.
    s.range = 20, s.atk = 10, s.cool_atk = 1000, s.bullet_speed = 120, s.bounce_chance = 1;
    engine::GameObject& tower = w.MakeUnit(9, {0, -200}, s);
    // A line along the flight: whichever enemy in reach a bounce picks, the shuriken meets a
    // hitbox it is not inside (the next one ahead, or the previous one behind).
    std::vector<Enemy*> ring = {&w.MakeEnemy({20, 0}), &w.MakeEnemy({34, 0}), &w.MakeEnemy({48, 0})};
    auto& b = Throw(w, tower, {0, 0});
    engine::Ref<engine::GameObject> shuriken = b.gameObject();
    std::vector<float> hits;
    std::vector<float> last;
    for (Enemy* e : ring) last.push_back(e->hp);
    engine::Vec2 startAfterFirstHit{};
    for (int frame = 0; frame < 120 && shuriken; ++frame) {
        w.Run(1);
        // Compares hit points after every frame, which records the hits in the order they happen
        // and by amount, whichever enemy a bounce picks.
        for (size_t i = 0; i < ring.size(); ++i)
            if (ring[i]->hp != last[i]) {
                hits.push_back(last[i] - ring[i]->hp);
                last[i] = ring[i]->hp;
                // Read at once, because the next bounce may move the start again. The check on
                // shuriken comes first since b belongs to that object and must not be used once it
                // is destroyed.
                if (hits.size() == 1 && shuriken) startAfterFirstHit = b.pos_start;
            }
    }
    ASSERT_EQ(hits.size(), 3u) << "every bounce finds a target in reach";
    EXPECT_EQ(hits, (std::vector<float>{10, 5, 5}));
    EXPECT_FALSE(shuriken) << "destroyed after the third hit";
    // The throw began at x 0, so a start beyond 10 can only have been set at the first hit, near x
    // 20.
    EXPECT_GT(startAfterFirstHit.x, 10) << "the flight limit counts again from the bounce point";
}

// The shuriken storm's row changed to ground targets only, so that a flying enemy is one it
// may not hit.
void GroundOnlyShurikenRows() {
    // Edits the parsed data and puts it back as text, so the altered row goes through the same
    // parsing as the real sheets. The ids in it are strings, hence "9".
    nlohmann::json data = nlohmann::json::parse(qmtest::ReadGameSheet("5630_data.json"));
    for (auto& row : data["unit"])
        if (row["id"] == "9") row["target_type"] = "ground";
    auto sheets = qmtest::GameSheets();
    // The altered text must replace the entry that holds this same data sheet, here the second;
    // the other sheets stay as they are.
    sheets[1].second = data.dump();
    ASSERT_TRUE(qm::json::ParsingSheets(sheets));
}

TEST(ShurikenStorm, PassesThroughAnEnemyItMayNotHitAndHitsTheNextOne) {
    World w;
    // Done before the tower and the enemies are made, so they do not meet the old row.
    GroundOnlyShurikenRows();
    Stats s;
    s.range = 200, s.atk = 10, s.cool_atk = 1000, s.bullet_speed = 120, s.bounce_chance = 0;
    engine::GameObject& tower = w.MakeUnit(9, {0, -100}, s);
    Enemy& flyer = w.MakeEnemy({25, 0});
    flyer.enemy_skill.is_fly = true;
    Enemy& walker = w.MakeEnemy({55, 0});
    Throw(w, tower, {0, 0});
    // Time for 96 units of flight, enough to pass the flyer at 25 and reach the walker at 55.
    w.RunSeconds(0.8);
    EXPECT_FLOAT_EQ(flyer.hp, flyer.hp_max);
    EXPECT_FLOAT_EQ(walker.hp, walker.hp_max - 10) << "the passed contact left the shuriken able to hit";
}

}  // namespace
