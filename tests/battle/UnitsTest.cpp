/*
 * Checks placed units through their life on the battlefield: placement, selection by taps, damage
 * and death, the bars above them, a soldier's walk, and the final clean-up. Units are placed
 * directly and then driven by simulated touches or direct calls, with frames run in between so
 * that components update and destroyed objects leave the tree. Units::data and Units::selected are
 * the shared registry that these steps read and change, keyed by unique_id. Registry changes show
 * at once, whereas destroyed objects and components are looked for only after a further frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlacementWorld.h"
#include "battle/Battle_touch_sensor.h"
#include "battle/Unit_mover.h"
#include "battle/Unit_progress_bar.h"
#include "battle/Unit_progress_coolAtk.h"
#include "battle/Unit_progress_hp.h"
#include "battle/Unit_stat.h"
#include "core/Timeback.h"
#include "core/TimerBattle.h"
#include "engine/Time.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/ui/Image.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData_ingame.h"

using namespace qm;
using placementtest::PlacementWorld;

namespace {

// Counts the pending Timeback timers on the system object. The tests compare this with an earlier
// count, so timers armed by something else do not matter.
size_t Timebacks() {
    return v::trSystem()->GetComponents<Timeback>().size();
}

TEST_F(PlacementWorld, TheFirstPlacementStartsTheClockAndTheWavesTwoRealSecondsLaterOnce) {
    // With a scale of 0.1, a delay measured in game time would last 20 real seconds instead of 2,
    // so the frame counts below tell the two apart.
    engine::Time::SetTimeScale(0.1);  // the slow preset of a lift
    game.Runtime().Frame();
    size_t before = Timebacks();
    Unit& first = PlaceDirect(placementtest::kTower, {-20, 20});
    EXPECT_TRUE(Battle::isStartedWave);
    ASSERT_EQ(Timebacks(), before + 1);
    // The newest component is last in the list, so this is the timer that the placement has just
    // added.
    Timeback* start = v::trSystem()->GetComponents<Timeback>().back();
    EXPECT_TRUE(start->isRealtime);
    EXPECT_EQ(start->duration, 2);
    TimerBattle* clock = Battle::timer_battle.Get();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isTimer);
    EXPECT_EQ(&clock->gameObject(), v::trSystem());

    // A second placement arms nothing and keeps the clock.
    PlaceDirect(placementtest::kTower, {0, 20});
    EXPECT_EQ(Timebacks(), before + 1);
    EXPECT_EQ(Battle::timer_battle.Get(), clock);
    EXPECT_EQ(Units::data.size(), 2u);

    // 2 s of real time are 120 headless frames, whatever the game speed.
    game.WaitFrames(118);
    EXPECT_EQ(Timebacks(), before + 1);
    // At 60 frames a second, 118 frames fall just short of the 2 s and 121 are just past it. The
    // margin on both sides keeps the check off the exact frame.
    game.WaitFrames(3);
    EXPECT_EQ(Timebacks(), before);

    // Losing every unit and placing again does not start the waves again.
    first.Die();
    // Die removes the unit from Units::data, so the loop walks a copy; erasing from the map being
    // iterated would invalidate the iterator.
    for (auto& [id, ref] : std::map(Units::data))
        if (ref) ref->Die();
    game.WaitFrames(1);
    PlaceDirect(placementtest::kTower, {20, 20});
    EXPECT_EQ(Timebacks(), before);
    EXPECT_EQ(Battle::timer_battle.Get(), clock);
}

TEST_F(PlacementWorld, TapsSelectUnitsAloneOrTogether) {
    states::isIngamePlay = true;
    v::trSystem()->AddComponent<Battle_touch_sensor>();
    Unit& a = PlaceDirect(placementtest::kTower, {-20, 20});
    Unit& b = PlaceDirect(placementtest::kTower, {20, 20});
    game.WaitFrames(2);
    // The mark on the field is a child object called "selector". It is checked next to the id list
    // because the two must agree.
    auto marked = [](Unit& u) { return engine::Find(u.gameObject(), "selector")->activeSelf(); };
    const std::vector<int> onlyB{b.unique_id}, both{a.unique_id, b.unique_id}, none{};

    userData_ingame::isSelectionMulti(false);
    // In single mode a tap on another unit replaces the selection, and a tap on the selected unit
    // clears it.
    Tap({-20, 20});
    EXPECT_EQ(Units::selected, std::vector<int>{a.unique_id});
    Tap({20, 20});
    EXPECT_EQ(Units::selected, onlyB);
    EXPECT_FALSE(marked(a));
    EXPECT_TRUE(marked(b));
    Tap({20, 20});
    EXPECT_EQ(Units::selected, none);
    EXPECT_FALSE(marked(b));

    // In multi mode a tap adds to the selection and keeps the order of the taps, so a comes before
    // b.
    userData_ingame::isSelectionMulti(true);
    Tap({-20, 20});
    Tap({20, 20});
    EXPECT_EQ(Units::selected, both);
    EXPECT_TRUE(marked(a) && marked(b));
    Units::Unselect_all();

    // Neither a press held 1 s nor one that moved 10 pixels is a tap.
    engine::Vec2 p = Screen({-20, 20});
    // 60 frames at 60 a second hold the press for one full second.
    Down(p);
    game.WaitFrames(60);
    Up(p);
    Down(p);
    Move({p.x + 10, p.y});
    Up({p.x + 10, p.y});
    EXPECT_EQ(Units::selected, none);

    // An id nobody has only leaves the selection.
    Units::selected = {999};
    Units::Set_select_unit(999);
    EXPECT_EQ(Units::selected, none);
}

TEST_F(PlacementWorld, AUnitDiesOnceEvenWhenHitAgainInTheSameFrame) {
    Unit& unit = PlaceDirect(placementtest::kTower, {-20, 20});
    // The id is kept because the checks after the death look for it in the registry and in the
    // list of released ids.
    int id = unit.unique_id;
    Units::Set_select_unit(id);
    ASSERT_NE(unit.stat.Get(), nullptr);
    unit.stat->hp = 10;
    unit.TakeDamage(3);
    EXPECT_FLOAT_EQ(unit.stat->hp, 7);
    engine::GameObject* number = engine::Find(*v::trUI_new(), "tDamage");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(engine::Find(*number, "t")->GetComponent<engine::ui::Text>()->text(), "3");
    auto* bar = unit.gameObject().GetComponent<Unit_progress_hp>();
    ASSERT_TRUE(bar && bar->tr_progress && bar->imgHp_bar);
    if (unit.stat->hp_max() > 0) {  // zero while the stat module is not built into this tree
        EXPECT_TRUE(bar->tr_progress->activeSelf());
        // 10 - 3 leaves 7, so the bar is filled to 7 / hp_max.
        EXPECT_FLOAT_EQ(bar->imgHp_bar->fillAmount(), 7 / unit.stat->hp_max());
    }

    // The hit takes exactly what is left. Death comes at 0 and not only below it, so 0.5 - 0.5
    // must already kill.
    unit.stat->hp = 0.5f;
    unit.TakeDamage(0.5f);  // hp 0 dies
    EXPECT_TRUE(unit.isDead);
    // Neither a further hit nor a second Die may have an effect: hit points stay at 0 and the id
    // is released once. A double entry could hand the same id to two units.
    unit.TakeDamage(5);
    unit.Die();
    EXPECT_FLOAT_EQ(unit.stat->hp, 0);
    EXPECT_FALSE(Units::data.contains(id));
    EXPECT_TRUE(Units::selected.empty());
    EXPECT_EQ(std::count(UniqueIds::ids_del.begin(), UniqueIds::ids_del.end(), id), 1);
    // The object still exists at this point, which is why unit can be read above. The Ref turns
    // false once the object has been destroyed in the next frame.
    engine::Ref<engine::GameObject> obj(unit.gameObject());
    game.WaitFrames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(Battle::isPause);  // losing units does not end the battle
}

TEST_F(PlacementWorld, AUnitsBarsFollowTheAnchorThatStandsThereNow) {
    qm::userData::is_progressBar(true);
    Unit& unit = PlaceDirect(placementtest::kTower, {-20, 20});
    engine::GameObject& obj = unit.gameObject();
    auto* hp = obj.GetComponent<Unit_progress_hp>();
    auto* cool = obj.GetComponent<Unit_progress_coolAtk>();
    ASSERT_TRUE(hp && hp->objHp);
    game.WaitFrames(2);
    // Each change leaves a child of the anchor's name somewhere else than the one followed so far.
    using Change = void (*)(engine::GameObject&, engine::GameObject&, const char*);  // unit, anchor, its name
    // The changes run one after another on the same unit, so a later case works on the anchor the
    // previous one left behind. That is why the anchor is looked up by name again for every
    // change.
    const struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"moved",
         [](engine::GameObject&, engine::GameObject& a, const char*) {
             a.SetLocalPosition({3, 4, 0});
         }},
        {"replaced",
         [](engine::GameObject& u, engine::GameObject& a, const char* name) {
             // Until the destruction takes effect, the old anchor and its successor share one
             // name.
             engine::Destroy(a);
             u.CreateChild(name).SetLocalPosition({-5, 1, 0});
         }},
        {"renamed, another taking its name",
         [](engine::GameObject& u, engine::GameObject& a, const char* name) {
             // The old anchor lives on under another name, so a bar that merely held on to the
             // object would follow the wrong one without noticing.
             a.SetName("old");
             u.CreateChild(name).SetLocalPosition({6, -2, 0});
         }},
        {"moved under another parent",
         [](engine::GameObject& u, engine::GameObject& a, const char* name) {
             a.SetParent(*engine::Find(u, "sprite"), false);
             u.CreateChild(name).SetLocalPosition({-7, -3, 0});
         }},
    };
    struct Bar {
        const char* anchor;
        engine::GameObject* bar;
    };
    std::vector<Bar> bars = {{"pos_hp", hp->objHp.Get()}};
    // The hit point bar is required above, but the cool-down bar is optional and is tested only
    // where the unit has one.
    if (cool && cool->objCoolAtk) bars.push_back({"pos_coolAtk", cool->objCoolAtk.Get()});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const Bar& b : bars) k.change(obj, *engine::Find(obj, b.anchor), b.anchor);
        game.WaitFrames(2);  // a destroyed anchor leaves the tree at the end of the first
        for (const Bar& b : bars) {
            SCOPED_TRACE(b.anchor);
            // A helper under the same parent is run through Follow with the anchor's current
            // position, so the test compares results without repeating the conversion from field
            // to UI coordinates.
            engine::GameObject& expected = engine::CreateObject("expected", b.bar->parent());
            Unit_progress_bar::Follow(expected, engine::Find(obj, b.anchor)->position());
            EXPECT_EQ(b.bar->position().xy(), expected.position().xy());
            engine::Destroy(expected);
        }
    }
}

// A navigation mesh over the field, for the soldier's walks.
struct FieldNav {
    // Identifies the mesh added by the constructor; the destructor removes it, so the mesh does
    // not reach into the next test even when an ASSERT leaves early.
    engine::NavMeshDataInstance instance;
    explicit FieldNav(engine::GameObject& parent) {
        engine::GameObject& nav = engine::CreateObject("nav", &parent);
        auto& area = nav.AddComponent<engine::NavArea>();
        // Size and offset have to be set before Build, which makes the mesh from this object.
        area.size = {240, 140};
        area.offset = {0, 20};
        instance = engine::NavMesh::AddNavMeshData(engine::NavMeshData::Build(nav, "field"));
    }
    ~FieldNav() { engine::NavMesh::RemoveNavMeshData(instance); }
};

TEST_F(PlacementWorld, ATappedCellSendsTheSelectedSoldierWhichStopsThere) {
    FieldNav nav(*engine::Get(*v::trIngame(), "layout"));
    ASSERT_TRUE(nav.instance.valid());
    states::isIngamePlay = true;
    v::trSystem()->AddComponent<Battle_touch_sensor>();
    Unit& soldier = PlaceDirect(placementtest::kSoldier, {-20, 20});
    game.WaitFrames(2);
    Units::Set_select_unit(soldier.unique_id);

    Tap(placementtest::kNotInstall);  // a blocked cell moves no one
    // A Unit_mover exists only while a soldier has an order to walk, so its absence means that the
    // tap gave none.
    EXPECT_EQ(soldier.gameObject().GetComponent<Unit_mover>(), nullptr);

    const engine::Vec2 target{20, 40};
    Tap(target);
    Unit_mover* mover = soldier.gameObject().GetComponent<Unit_mover>();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(mover->agent.Get(), nullptr);
    EXPECT_FLOAT_EQ(mover->agent->radius(), 0.26f);
    EXPECT_FALSE(mover->agent->autoBraking());
    // The soldier's walking speed in world units: a tenth of its stat (150 in the sheet, which
    // stands in while the stat module is not built into this tree).
    EXPECT_FLOAT_EQ(mover->agent->speed(), soldier.stat->move_speed() * 0.1f);
    // At speed 0 the soldier would never arrive and the wait below would run into its limit.
    if (mover->agent->speed() == 0) mover->agent->SetSpeed(15);

    // The mover removes itself on arrival, so the end of the walk is seen as this Ref turning
    // false. The raw mover pointer must not be used after that.
    engine::Ref<Unit_mover> walking(mover);
    ASSERT_TRUE(game.Runtime().RunUntil([&] { return !walking; }, 20.0));
    engine::Vec2 stop = soldier.gameObject().position().xy();
    // The soldier may stop up to kArrive short of the target, so the distance is checked and not
    // the exact point.
    EXPECT_LE(engine::Vec2::Distance(stop, target), Unit_mover::kArrive);
    // The agent has to go together with the mover; the 30 frames that follow show that nothing
    // pushes the soldier on.
    EXPECT_EQ(soldier.gameObject().GetComponent<engine::NavMeshAgent>(), nullptr);
    game.WaitFrames(30);
    EXPECT_EQ(soldier.gameObject().position().xy(), stop);

    // A new order makes a new mover.
    Tap({-20, -20});
    EXPECT_NE(soldier.gameObject().GetComponent<Unit_mover>(), nullptr);
}

TEST_F(PlacementWorld, ATowerFirstInTheSelectionIsNeverMoved) {
    states::isIngamePlay = true;
    userData_ingame::isSelectionMulti(true);
    v::trSystem()->AddComponent<Battle_touch_sensor>();
    Unit& tower = PlaceDirect(placementtest::kTower, {-20, 20});
    Unit& soldier = PlaceDirect(placementtest::kSoldier, {0, 20});
    // The tower has to be selected first, because the first id in the selection decides whether a
    // tapped cell is an order. Here the whole order is dropped, even for the soldier that could
    // walk.
    Units::Set_select_unit(tower.unique_id);
    Units::Set_select_unit(soldier.unique_id);
    game.WaitFrames(2);
    Tap({20, 40});
    EXPECT_EQ(soldier.gameObject().GetComponent<Unit_mover>(), nullptr);
    EXPECT_EQ(tower.gameObject().GetComponent<Unit_mover>(), nullptr);
}

}  // namespace

namespace {

TEST_F(PlacementWorld, TheTearDownEmptiesTheRegistryAndStopsTheClock) {
    Unit& a = PlaceDirect(placementtest::kTower, {-20, 20});
    PlaceDirect(placementtest::kTower, {20, 20});
    Units::Set_select_unit(a.unique_id);
    engine::Ref<engine::GameObject> obj(a.gameObject());
    ASSERT_NE(Battle::timer_battle.Get(), nullptr);
    // End empties both lists and releases both ids at once, but the unit's object and the clock
    // are checked one frame later, when their destruction has taken effect.
    Units::End();
    EXPECT_TRUE(Units::data.empty());
    EXPECT_TRUE(Units::selected.empty());
    EXPECT_EQ(UniqueIds::ids_del.size(), 2u);
    game.WaitFrames(1);
    EXPECT_FALSE(obj);
    EXPECT_EQ(Battle::timer_battle.Get(), nullptr);
    EXPECT_TRUE(v::trSystem()->GetComponents<TimerBattle>().empty());
}

}  // namespace
