/*
 * Steps whole frames of a small battle world to check the crossbow (unit 29), the fireball tower
 * (unit 8) and the field-edge test that ends bolts. Stats are filled in before MakeUnit copies
 * them into the unit's record, so later changes go through stats_final. Results are read back from
 * enemy hp, the towers' own fields and components, and the children of the bullet layout. The
 * field tests work through the static qm::Map::objMap, which MakeField points at each new map.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "BehaveBWorld.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Unit_tower_crossbow.h"
#include "battle/units/Unit_tower_crossbow_bullet.h"
#include "battle/units/Unit_tower_fireball.h"
#include "battle/units/Unit_tower_fireball_bullet.h"

namespace {

using namespace behaveb;
using qm::Unit_tower_crossbow;
using qm::Unit_tower_crossbow_bullet;
using qm::Unit_tower_fireball;
using qm::Unit_tower_fireball_bullet;

// Null while no bolt is in flight. With several in flight it gives just one, so a test that
// follows a single bolt must stop the tower first.
engine::GameObject* Bolt(World& w) {
    return engine::Find(*w.bullets, "bullet_crossbow");
}

// A crossbow facing right at the origin: its box runs from x 5 to 95 along y 5, bolts start at
// (13, 5).
TEST(Crossbow, FiresOnlyWithATargetInItsBoxAndOneBoltHitsEachOfALineOnce) {
    World w;
    w.MakeField({-200, -200}, {200, 200});
    Stats s;
    s.range = 90, s.atk = 7, s.cool_atk = 0.5f, s.bullet_speed = 300;
    engine::GameObject& tower = w.MakeUnit(29, {0, 0}, s, "right");
    // About 57 from the origin, so a circular search of range 90 would take it; only the box along
    // y 5 leaves it out.
    Enemy& beside = w.MakeEnemy({40, 40});
    // Twice the cooldown of 0.5 s, so the missing target is all that holds the shot back.
    w.RunSeconds(1);
    EXPECT_EQ(Bolt(w), nullptr) << "the enemy beside the box is no target";
    EXPECT_TRUE(tower.GetComponent<Unit_tower_crossbow>()->isReadyShoot) << "stays ready";

    std::vector<Enemy*> line;
    for (float x : {30.f, 40.f, 50.f, 60.f, 70.f}) line.push_back(&w.MakeEnemy({x, 5}));
    w.Run(2);
    ASSERT_NE(Bolt(w), nullptr) << "fires in the first frame a target stands in the box";
    EXPECT_EQ(CountNamed(w.bullets, "bullet_crossbow"), 1);
    EXPECT_NEAR(Bolt(w)->rotation(), 0, 0.001) << "turned along the facing";
    // 0.35 s is 21 frames of 5 units: the bolt goes from x 13 to about 118, past the last enemy at
    // 70, while the 0.5 s cooldown still runs.
    w.RunSeconds(0.35);  // past the line, before the next bolt reaches it
    for (Enemy* e : line) EXPECT_FLOAT_EQ(e->hp, e->hp_max - 7) << "each enemy once, full damage";
    EXPECT_FLOAT_EQ(beside.hp, beside.hp_max);
}

TEST(Crossbow, BoltEndsInTheFrameItIsStrictlyOutsideTheField) {
    World w;
    w.MakeField({-100, -100}, {100, 100});
    Stats s;
    s.range = 90, s.cool_atk = 0.2f, s.bullet_speed = 240;
    engine::GameObject& tower = w.MakeUnit(29, {0, 0}, s, "right");
    w.MakeEnemy({30, 5});
    ASSERT_TRUE(w.RunUntil([&] { return Bolt(w) != nullptr; }, 60));
    // With a cooldown of 0.2 s a second bolt would start before this one has covered the 87 units
    // to the edge, and Bolt could then find either.
    tower.GetComponent<Unit_tower_crossbow>()->isActive = false;  // one bolt is enough
    // The Ref turns empty when the bolt is destroyed, which ends the loop below; a raw pointer
    // would dangle.
    engine::Ref<engine::GameObject> bolt = Bolt(w);
    float lastX = bolt->position().x;
    for (int frame = 0; frame < 120 && bolt; ++frame) {
        EXPECT_LE(lastX, 100) << "a bolt inside or on the edge flies on";
        w.Run(1);
        if (bolt) lastX = bolt->position().x;
    }
    EXPECT_FALSE(bolt) << "removed once outside";
    // One frame moves the bolt 4 units. Last seen at 97 it passes, since 101 is outside; last seen
    // at 95 it would have been removed too early.
    EXPECT_GT(lastX + 240.0f / 60, 100) << "not before it crossed the edge";
}

// What the field test answered when it looked the field up at every call.
bool OutsideByLookup(engine::Vec2 p) {
    // Without a map, a field or a sprite there is no edge, so no point counts as outside.
    if (!qm::Map::objMap) return false;
    engine::GameObject* field = engine::Find(*qm::Map::objMap, "nav/field");
    auto* sprite = field ? field->GetComponent<engine::render::SpriteRenderer>() : nullptr;
    if (!sprite) return false;
    engine::render::Rect r = sprite->bounds();
    // Strict comparisons keep a point exactly on the edge inside.
    return p.x < r.x || p.x > r.xMax() || p.y < r.y || p.y > r.yMax();
}

// The changes pile up on one world in array order, and both answers are compared after each, so an
// edge remembered from an earlier state shows up as a difference. Reordering the cases changes
// what the later ones start from.
TEST(Crossbow, TheFieldEdgeIsTheOneThatStandsNow) {
    World w;
    w.MakeField({-100, -100}, {100, 100});
    // A field child of `nav` covering x and y in [-half, half].
    auto addField = [](engine::GameObject& nav, float half) {
        auto sprite = std::make_shared<engine::render::Sprite>();
        sprite->size = {2 * half, 2 * half};
        sprite->pixelsPerUnit = 1;
        nav.CreateChild("field").AddComponent<engine::render::SpriteRenderer>().SetSprite(sprite);
    };
    // Looked up at each use, because the cases swap both the map and its nav.
    auto nav = [] { return engine::Find(*qm::Map::objMap, "nav"); };
    const struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"as made", [] {}},
        {"field moved",
         [&] {
             // The field now covers x from -40 to 160, so 130 is inside while -55 is outside.
             engine::Find(*nav(), "field")->SetPosition({60, 0, 0});
         }},
        {"another map",
         [&] {
             w.MakeField({-50, -50}, {50, 50});
         }},
        {"field renamed, another taking its name",
         [&] {
             // The old field stays under nav with its sprite, so only the name tells which one
             // counts.
             engine::Find(*nav(), "field")->SetName("old");
             addField(*nav(), 80);
         }},
        {"field replaced",
         [&] {
             engine::Destroy(*engine::Find(*nav(), "field"));
             addField(*nav(), 30);
         }},
        {"nav moved under another parent, another taking its name",
         [&] {
             engine::GameObject& map = *qm::Map::objMap;
             // The old nav lives on with its field; only the path from the map now leads
             // elsewhere.
             nav()->SetParent(engine::CreateObject("elsewhere"), false);
             addField(map.CreateChild("nav"), 120);
         }},
        {"sprite gone",
         [&] {
             engine::Destroy(*engine::Find(*nav(), "field")->GetComponent<engine::render::SpriteRenderer>());
         }},
        {"no map", [] { qm::Map::objMap = nullptr; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        w.Run(2);  // a destroyed object or component leaves at the end of the first
        // The values fall between the edges used above: 40 lies outside a half width of 30 but
        // inside 50, and 110 outside 100 but inside 120. The mirrored points test the left and
        // lower edges.
        for (float x : {0.f, 25.f, 40.f, 55.f, 70.f, 90.f, 110.f, 130.f, 170.f})
            for (float y : {0.f, 45.f}) {
                EXPECT_EQ(qm::Behaviour_area::IsOutsideField({x, y}), OutsideByLookup({x, y}))
                    << x << ", " << y;
                EXPECT_EQ(qm::Behaviour_area::IsOutsideField({-x, -y}), OutsideByLookup({-x, -y}))
                    << -x << ", " << -y;
            }
    }
}

// A fireball tower at the origin: balls start at (5, 11), its centre is (5, 5).
TEST(Fireball, VolleyFansOutByIndexAndExtraBallsFlyStraight) {
    // Turns in degrees from the aim, in firing order: pairs to either side, a lone 45 for the
    // sixth ball, and straight ahead again for the seventh.
    struct Case {
        int count;
        std::vector<float> turns;
    } cases[] = {{1, {0}},
                 {5, {0, 15, -15, 30, -30}},
                 {6, {0, 15, -15, 30, -30, 45}},
                 {7, {0, 15, -15, 30, -30, 45, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        World w;
        Stats s;
        s.bullet_count = c.count, s.cool_atk = 1, s.bullet_speed = 1;
        engine::GameObject& tower = w.MakeUnit(8, {0, 0}, s);
        // Level with the muzzle, so the aim is 0 degrees and each ball's direction reads directly
        // as its turn.
        w.MakeEnemy({45, 11});  // straight along +x from the muzzle
        ASSERT_TRUE(
            w.RunUntil([&] { return !tower.GetComponents<Unit_tower_fireball_bullet>().empty(); }, 90));
        std::vector<float> turns;
        for (auto* ball : tower.GetComponents<Unit_tower_fireball_bullet>())
            turns.push_back(std::round(std::atan2(ball->dir.y, ball->dir.x) * engine::kRadToDeg));
        std::vector<float> expected = c.turns;
        // Sorting both lists compares the set of turns, repeats included, whatever order the
        // components come in.
        std::sort(turns.begin(), turns.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(turns, expected);
    }
}

TEST(Fireball, BallBurnsEveryTouchingEnemyOnEverySeventhFrame) {
    World w;
    Stats s;
    s.atk = 3, s.cool_atk = 0.5f, s.bullet_speed = 0;  // the ball stays at the muzzle
    engine::GameObject& tower = w.MakeUnit(8, {0, 0}, s);
    Enemy& a = w.MakeEnemy({5, 11});
    // About 2.2 from the ball's centre, within the collider radius of 3, so both enemies touch it
    // throughout.
    Enemy& b = w.MakeEnemy({7, 12});
    ASSERT_TRUE(w.RunUntil([&] { return !tower.GetComponents<Unit_tower_fireball_bullet>().empty(); }, 90));
    // Raised only after the launch, so that no second ball adds its own hits to the tick count.
    tower.GetComponent<Unit_stat>()->stats_final["cool_atk"] = 1000.0f;  // a single ball
    std::vector<int> ticks;
    float last = a.hp;
    // At a tick every 7 frames, 40 frames hold at least five, enough for several gaps to compare.
    for (int frame = 1; frame <= 40; ++frame) {
        w.Run(1);
        if (a.hp != last) {
            ticks.push_back(frame);
            EXPECT_FLOAT_EQ(last - a.hp, 3) << "one hit per tick";
            last = a.hp;
        }
    }
    ASSERT_GE(ticks.size(), 4u);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 7) << i;
    EXPECT_FLOAT_EQ(a.hp_max - a.hp, b.hp_max - b.hp) << "both touching enemies burn on each tick";
}

TEST(Fireball, TargetLeavingTheRangeIsDroppedWithoutACooldownRestart) {
    World w;
    Stats s;
    s.range = 50, s.cool_atk = 2, s.bullet_speed = 10;
    engine::GameObject& obj = w.MakeUnit(8, {0, 0}, s);
    auto* tower = obj.GetComponent<Unit_tower_fireball>();
    Enemy& first = w.MakeEnemy({30, 5});
    w.RunSeconds(1);
    ASSERT_EQ(tower->enemy.Get(), &first) << "locked by the search";
    first.gameObject().SetPosition({300, 300, 0});
    // 2.1 s in all, just past the 2 s cooldown, so the tower has become ready with its target out
    // of range.
    w.RunSeconds(1.1);
    EXPECT_EQ(tower->enemy.Get(), nullptr) << "dropped at the ready moment";
    EXPECT_TRUE(tower->isReadyShoot) << "no cooldown restart";
    EXPECT_TRUE(obj.GetComponents<Unit_tower_fireball_bullet>().empty());
    w.MakeEnemy({30, 5});
    // Three frames are far less than the 2 s cooldown, so a shot here proves that it was not
    // restarted.
    w.Run(3);
    EXPECT_FALSE(obj.GetComponents<Unit_tower_fireball_bullet>().empty()) << "fires at the next target found";
}

TEST(Fireball, BallFliesOneAndAHalfRangesReadEveryFrame) {
    World w;
    Stats s;
    s.range = 20, s.cool_atk = 0.5f, s.bullet_speed = 60;
    engine::GameObject& obj = w.MakeUnit(8, {0, 0}, s);
    w.MakeEnemy({20, 11});
    ASSERT_TRUE(w.RunUntil([&] { return CountNamed(w.bullets, "bullet_fireball") == 1; }, 90));
    auto& stats = obj.GetComponent<Unit_stat>()->stats_final;
    stats["cool_atk"] = 1000.0f;
    // At 60 per second the ball has flown about 18, still short of the first limit of 1.5 × 20 =
    // 30.
    w.RunSeconds(0.3);
    stats["range"] = 40.0f;  // an upgrade during the flight: the limit becomes 60
    // About 42 flown: beyond 30 but within 1.5 × 40 = 60, so the ball survives only if the range
    // is read again in flight.
    w.RunSeconds(0.4);
    EXPECT_EQ(CountNamed(w.bullets, "bullet_fireball"), 1) << "past the old limit of 30";
    // About 66 flown, past the new limit.
    w.RunSeconds(0.4);
    EXPECT_EQ(CountNamed(w.bullets, "bullet_fireball"), 0) << "gone past 60";
    EXPECT_NE(engine::Find(*w.fxs, "8_disapear"), nullptr) << "with its fade effect";
}

}  // namespace
