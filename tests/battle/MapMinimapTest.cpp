/*
 * Checks that a battle map is built and torn down correctly and that the minimap draws it to
 * scale. Map::Init instantiates the map, places the life tower and camera, collects the spawn
 * points and sets up the minimap with its tomb and tower dots. Enemies are registered separately
 * with Minimap::Add_enemy, and a tracker that works in real time moves their dots. The tests
 * compute the expected dot positions themselves with Dot and Field and compare them with what the
 * minimap shows. Map::End must come before the next Init when a test builds two maps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/Enemy.h"
#include "battle/FlowWorld.h"
#include "battle/Map.h"
#include "battle/Minimap.h"
#include "battle/ScreenScroll.h"
#include "economy/ItemManager.h"
#include "engine/Scene.h"
#include "engine/nav/NavArea.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "playerdata/userData_decks.h"

using namespace qm;

namespace {

class MapMinimap : public qmtest::FlowWorld {
  protected:
    // The life tower's stats, which the battle assembles before it builds the map.
    MapMinimap() { ItemManager::Set_Stats(); }

    static engine::ui::RectTransform& Rect(engine::GameObject& o) {
        return *o.GetComponent<engine::ui::RectTransform>();
    }
    // Where a world point lands on the minimap of a field of the given size.
    static engine::Vec2 Dot(engine::Vec2 world, engine::Vec2 field) {
        // The field is centred on the world origin, so adding half its size and dividing gives a
        // fraction from 0 to 1, which is scaled to the panel and shifted by the pivot. With a
        // panel 100 wide, a field 200 wide and a pivot of 0.5, world x = 50 gives 0.75, then 75 -
        // 50 = 25.
        const engine::Vec2 s = Rect(*Minimap::tr).rect().size(), p = Rect(*Minimap::tr).pivot();
        return {s.x * ((world.x + field.x / 2) / field.x) - s.x * (1 - p.x),
                s.y * ((world.y + field.y / 2) / field.y) - s.y * (1 - p.y)};
    }
    static engine::Vec2 Field() {
        const engine::Vec2 e = engine::Find(*Map::objMap, "nav/field")
                                   ->GetComponent<engine::render::SpriteRenderer>()
                                   ->boundsExtents();
        // Extents are half sizes, hence the doubling.
        return e * 2;
    }
    // The tomb dots now under the panel, in order.
    static std::vector<engine::GameObject*> TombDots() {
        std::vector<engine::GameObject*> dots;
        // A destroyed dot stays among the children until a frame has passed, so those on their way
        // out are skipped.
        for (engine::GameObject* c : Minimap::tr->Children())
            if (c->name() == "tomb" && !c->IsBeingDestroyed()) dots.push_back(c);
        return dots;
    }
    // Makes a bare enemy with only an id and a position, without the spawner, which is enough for
    // the minimap to follow it.
    Enemy& NewEnemy(int uId, engine::Vec2 at) {
        engine::GameObject& obj = World("layout/enemy")->CreateChild(std::to_string(uId));
        obj.SetPosition({at.x, at.y, 0});
        Enemy& e = obj.AddComponent<Enemy>();
        e.uId = uId;
        return e;
    }
};

TEST_F(MapMinimap, InitPlacesTheTowerOnTheBaseAndTheCameraOnTheTower) {
    const int tower = userData::selected_lifeTowerId();
    Map::Init("general", 2);
    engine::GameObject* map = World("layout/map");
    ASSERT_NE(map, nullptr);
    engine::GameObject* lifetower = World("layout/lifetower");
    ASSERT_NE(lifetower, nullptr);
    EXPECT_EQ(lifetower->position().xy(), engine::Find(*map, "pos_base")->position().xy());
    EXPECT_EQ(Cam().gameObject().position().xy(), lifetower->position().xy());
    EXPECT_EQ(Cam().gameObject().position().z, -120) << "the camera keeps its depth";
    for (engine::GameObject* c : engine::Find(*map, "nav/col_nav")->Children())
        if (auto* sprite = c->GetComponent<engine::render::SpriteRenderer>()) {
            EXPECT_EQ(sprite->color(), v::color_trans);
        }
    // Every spawn point has its place in the random draw.
    std::set<std::pair<float, float>> drawn;
    // The draw is random, so 200 tries make a missed point very unlikely: with ten equally likely
    // points the chance is about 7 in a billion. The set drops repeats, so its size also shows
    // that the spawn points differ in position.
    for (int i = 0; i < 200; ++i) {
        const engine::Vec2 p = Map::spawnPoint_random().value();
        drawn.insert({p.x, p.y});
    }
    EXPECT_EQ(drawn.size(), Map::spawnPoints.size());

    // A new tower replaces the old one; the map's end leaves the tower standing.
    Map::Make_lifetower(tower);
    // The replaced tower is gone only after a frame; counting sooner could find two.
    game.WaitFrames(1);
    int towers = 0;
    for (engine::GameObject* c : World("layout")->Children()) towers += c->name() == "lifetower";
    EXPECT_EQ(towers, 1);
    // Map::End drops its own reference to the tower, though the object stays in the layout.
    Map::End();
    game.WaitFrames(1);
    EXPECT_EQ(World("layout/map"), nullptr);
    EXPECT_NE(World("layout/lifetower"), nullptr);
    EXPECT_EQ(Map::objLifetower.Get(), nullptr);
}

TEST_F(MapMinimap, TombDotsAndTheTowerDotSitAtTheirMapPoints) {
    Map::Init("general", 0);
    const engine::Vec2 field = Field();
    EXPECT_EQ(field, (engine::Vec2{310, 470}));
    const auto dots = TombDots();
    ASSERT_EQ(dots.size(), Map::spawnPoints.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        EXPECT_TRUE(dots[i]->activeSelf());
        EXPECT_EQ(Rect(*dots[i]).anchoredPosition(), Dot(Map::spawnPoints[i]->position().xy(), field)) << i;
    }
    EXPECT_EQ(Rect(*Minimap::pointBase).anchoredPosition(), Dot(Map::objLifetower->position().xy(), field));
    EXPECT_TRUE(Minimap::isActive);
}

// Regression for the minimap scale kept from the first map of a run: each map draws to its own.
TEST_F(MapMinimap, TheSecondMapOfARunDrawsToItsOwnFieldSize) {
    Map::Init("general", 0);
    Map::End();
    game.WaitFrames(1);
    EXPECT_TRUE(TombDots().empty());
    Map::Init("tiny", 0);
    const engine::Vec2 field = Field();
    // If both maps had the same field size, a scale kept from the first would go unnoticed.
    ASSERT_NE(field, (engine::Vec2{310, 470}));
    const auto dots = TombDots();
    ASSERT_EQ(dots.size(), Map::spawnPoints.size());
    for (size_t i = 0; i < dots.size(); ++i)
        EXPECT_EQ(Rect(*dots[i]).anchoredPosition(), Dot(Map::spawnPoints[i]->position().xy(), field)) << i;
}

TEST_F(MapMinimap, EnemyDotsFollowTheirEnemiesAfterTheFirstRealSecond) {
    Map::Init("general", 0);
    Enemy& a = NewEnemy(7, {40, 100});
    Minimap::Add_enemy(7, a);
    // The reference turns false once its object is destroyed, which shows that the old dot was
    // removed and not merely dropped from the pool.
    engine::Ref<engine::GameObject> first = Minimap::pools.at(7);
    Minimap::Add_enemy(7, a);
    game.WaitFrames(1);
    EXPECT_FALSE(first) << "a second registration replaces the dot";
    ASSERT_EQ(Minimap::pools.size(), 1u);
    engine::GameObject& dot = *Minimap::pools.at(7);
    const engine::Vec2 before = Rect(dot).anchoredPosition();
    const engine::Vec2 viewBefore = Rect(*Minimap::imgScreen).sizeDelta();
    // The two waits, 0.9 and then 0.3 seconds, fall on either side of the one-second mark at which
    // the tracker starts.
    game.WaitReal(0.9);
    EXPECT_EQ(Rect(dot).anchoredPosition(), before) << "nothing moves in the first second";
    EXPECT_EQ(Rect(*Minimap::imgScreen).sizeDelta(), viewBefore);
    game.WaitReal(0.3);
    EXPECT_EQ(Rect(dot).anchoredPosition(), Dot({40, 100}, Field()));
    const engine::Vec2 s = Rect(*Minimap::tr).rect().size(), field = Field();
    // The camera sees 2 × its orthographic size in height, and that times the aspect in width. The
    // view frame takes the same share of the panel: a size of 130 over a field 470 high would
    // cover 260 / 470, about 55%.
    const float o = Cam().orthographicSize(), aspect = Cam().aspect();
    const engine::Vec2 view = Rect(*Minimap::imgScreen).sizeDelta();
    EXPECT_NEAR(view.x, s.x * 2 * o * aspect / field.x, 1e-3f);
    EXPECT_NEAR(view.y, s.y * 2 * o / field.y, 1e-3f);

    Minimap::Remove_enemy(99);
    EXPECT_EQ(Minimap::pools.size(), 1u) << "an id without a dot changes nothing";
    Minimap::Remove_enemy(7);
    game.WaitFrames(1);
    EXPECT_TRUE(Minimap::pools.empty());
}

// Enemies that go without Remove_enemy (the battle's tear-down destroys them where they stand):
// one that awoke, and one added while its object was still inactive, which never awakes and so
// never hears its own destroy. The tracker must not read either again; the one left keeps its dot.
TEST_F(MapMinimap, DotsOfEnemiesDestroyedWithoutRemovalAreNoLongerMoved) {
    Map::Init("general", 0);
    Enemy& gone = NewEnemy(3, {10, 20});
    Enemy& kept = NewEnemy(5, {40, 100});
    Enemy& asleep = NewEnemy(8, {-30, 50});
    asleep.gameObject().SetActive(false);
    for (Enemy* e : {&gone, &kept, &asleep}) Minimap::Add_enemy(e->uId, *e);
    // Waits past the tracker's first second, so the dots have real positions before they are
    // recorded.
    game.WaitReal(1.2);
    const engine::Vec2 goneDot = Rect(*Minimap::pools.at(3)).anchoredPosition();
    const engine::Vec2 asleepDot = Rect(*Minimap::pools.at(8)).anchoredPosition();
    engine::Destroy(gone.gameObject());
    engine::Destroy(asleep.gameObject());
    game.WaitFrames(2);
    // New enemies may now stand where the old ones were freed, under the same layer.
    Enemy& other = NewEnemy(4, {-60, -80});
    Enemy& another = NewEnemy(9, {60, 80});
    // Moving the survivor proves that the tracker is still running; without that, dots standing
    // still would prove nothing.
    kept.gameObject().SetPosition({-20, 30, 0});
    game.WaitFrames(2);
    EXPECT_EQ(Rect(*Minimap::pools.at(5)).anchoredPosition(), Dot({-20, 30}, Field()));
    EXPECT_EQ(Rect(*Minimap::pools.at(3)).anchoredPosition(), goneDot);
    EXPECT_EQ(Rect(*Minimap::pools.at(8)).anchoredPosition(), asleepDot);
    // If a stale entry read memory now used by one of the new enemies, its dot would follow this
    // move. The entries 3 and 8 stay in the pool, so their positions can still be compared.
    other.gameObject().SetPosition({1, 1, 0});
    another.gameObject().SetPosition({2, 2, 0});
    game.WaitFrames(1);
    EXPECT_EQ(Rect(*Minimap::pools.at(3)).anchoredPosition(), goneDot);
    EXPECT_EQ(Rect(*Minimap::pools.at(8)).anchoredPosition(), asleepDot);
}

// Builds a small map by hand with the children that Map::Init looks up, but leaves "tombs" empty.
// Init must then finish with empty lists and still leave the map standing.
TEST_F(MapMinimap, AMapWithoutTombsHasNoSpawnPointsAndNoTombDots) {
    auto map = std::make_unique<engine::GameObject>("0");
    map->SetLocalScale(v::default_size);
    map->CreateChild("tombs");
    engine::GameObject& nav = map->CreateChild("nav");
    engine::GameObject& field = nav.CreateChild("field");
    field.AddComponent<engine::render::SpriteRenderer>().SetSprite("ui/white");
    field.AddComponent<engine::NavArea>().size = {10, 10};
    nav.CreateChild("col_nav");
    map->CreateChild("limit").SetActive(false);
    for (const char* name : {"outside", "pos_base", "decoration"}) map->CreateChild(name);
    // The path must match the type and stage given to Init below: "empty" and 0 lead to
    // "mobile_empty/0".
    engine::Templates::Register("new/map/mobile_empty/0", std::move(map));
    Map::Init("empty", 0);
    EXPECT_TRUE(Map::spawnPoints.empty());
    EXPECT_TRUE(TombDots().empty());
    EXPECT_NE(World("layout/map"), nullptr);
}

}  // namespace
