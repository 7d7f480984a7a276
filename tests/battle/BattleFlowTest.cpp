/*
 * Plays whole battles, from their start through placement, speed and grid buttons to a clear,
 * defeat or give-up, and checks what each step leaves in the world, the HUD and the player's data.
 * Battle, Map and Setting keep their state in statics, so the tests read it directly, and a test
 * that starts several battles ends each one before it begins the next. Begin builds the map, the
 * tower and the components on the host, and the ending removes them, after which OnHost returns
 * null. Endings and destruction take some frames, so the tests wait before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/Battle_deck.h"
#include "battle/Battle_hud.h"
#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/FlowWorld.h"
#include "battle/Lifetower.h"
#include "battle/Map.h"
#include "battle/Minimap.h"
#include "battle/ScreenScroll.h"
#include "battle/ScreenZoom.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "core/TimerBattle.h"
#include "core/states.h"
#include "engine/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Image.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_map_enemyItem.h"
#include "meta/Setting.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"

using namespace qm;

namespace {

// Adds to the flow world the few steps that several tests share: reading the start message,
// setting the battle's running time and ending a battle without its confirmation dialog.
class BattleFlow : public qmtest::FlowWorld {
  protected:
    // The enemy ids of the start message's icons, in order.
    std::vector<int> Icons() {
        std::vector<int> ids;
        // An icon marked for destruction can still be a child of the row, so it is left out, or
        // enemies of an earlier message could be listed too.
        for (engine::GameObject* icon : Ui(std::string(kHud) + "label_start/enemies")->Children())
            if (!icon->IsBeingDestroyed()) ids.push_back(icon->GetComponent<Lobby_map_enemyItem>()->enemy_id);
        return ids;
    }
    // A battle clock that has run `seconds` of game time.
    void Clock(float seconds) {
        // Puts a new timer in place of the battle's own, so that an ending sees the given time at
        // once and no test has to play for minutes. The tests call it after Begin and before the
        // ending.
        TimerBattle& clock = v::trSystem()->AddComponent<TimerBattle>();
        clock.timer = seconds;
        Battle::timer_battle = &clock;
    }
    // Runs the give-up itself to its end and skips the notice that the settings window would show
    // first.
    void GiveUpConfirmed() { Finish(Battle::Process_giveup()); }
    engine::Vec2 CamPos() { return Cam().gameObject().position().xy(); }
};

TEST_F(BattleFlow, BeginBuildsTheMapTowerHudAndNavigation) {
    // Set before Begin, because the HUD decides while it is built which of its optional buttons to
    // show.
    userData::isMinimap(true);
    Begin("general", 4);

    engine::GameObject* map = World("layout/map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Map::objMap.Get(), map);
    EXPECT_EQ(map->localScale(), v::default_size);
    // Each child of the map's tombs becomes one spawn point, and later checks rely on this to
    // expect one marker per tomb.
    EXPECT_EQ(Map::spawnPoints.size(), engine::Find(*map, "tombs")->childCount());
    EXPECT_FALSE(Map::objLimit->activeSelf()) << "the grid shows only while placing";
    engine::GameObject* tower = World("layout/lifetower");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->position().xy(), engine::Find(*map, "pos_base")->position().xy());
    EXPECT_NE(tower->GetComponent<Lifetower>(), nullptr);
    EXPECT_FALSE(engine::Find(*tower, "selector")->activeSelf());
    EXPECT_EQ(Map::pos_base(), engine::Find(*tower, "pos_center")->position().xy()) << "the tower's centre";
    // Enemies can walk from every tomb to the base.
    for (const auto& tomb : Map::spawnPoints) {
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(tomb->position().xy(), Map::pos_base(), path));
        // A path that was found may still stop short of its target, so the status has to confirm
        // that it reaches the base.
        EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete);
    }

    EXPECT_TRUE(states::isIngamePlay);
    EXPECT_FALSE(Battle::isPause);
    // The battle is running, but its waves wait for the first placement.
    EXPECT_FALSE(Battle::isStartedWave);
    EXPECT_TRUE(v::trHud_ingame()->activeSelf());
    // Stages and waves are counted from zero inside and from one on screen, so stage 4 reads 5.
    EXPECT_EQ(HudText("top/stage/t_stage"), "5");
    EXPECT_EQ(HudText("top/stage/t_title"), json::strUI(4509));
    EXPECT_EQ(HudText("top/wave/t_wave"), "1");
    EXPECT_TRUE(HudShown("top/stage"));
    EXPECT_FALSE(HudShown("top/leftTop/record"));
    EXPECT_TRUE(HudShown("top/leftTop/minimap"));
    EXPECT_FALSE(HudShown("bottom/btn_grid")) << "the device setting is off";
    EXPECT_EQ(HudText("label_start/t_msg"),
              json::strUI(7003) + "\n<color=red>" + json::strUI(7004) + "</color>");
    EXPECT_EQ(Icons(), (std::vector<int>{0, 1, 7})) << "default then fixed enemies, each once";
    EXPECT_FALSE(Ui("window/bg")->GetComponent<engine::ui::Image>()->enabled());

    // These components live on the host for one battle only. The tear-down test expects the same
    // lookups to return null.
    EXPECT_NE(OnHost<Enemies>(), nullptr);
    EXPECT_NE(OnHost<Battle_cancelArea_sensor>(), nullptr);
    EXPECT_NE(OnHost<Battle_touch_sensor>(), nullptr);
    EXPECT_NE(OnHost<ScreenZoom>(), nullptr);
    EXPECT_NE(OnHost<Minimap_tracker>(), nullptr);
    ASSERT_NE(OnHost<Battle_hud>(), nullptr);
    EXPECT_TRUE(OnHost<Battle_hud>()->isReady);
    EXPECT_EQ(OnHost<Battle_hud>()->indicators_tomb.size(), Map::spawnPoints.size());

    // The camera glides to 20 units above the tower within a second of game time.
    ASSERT_NE(OnHost<ScreenScroll>(), nullptr);
    EXPECT_TRUE(OnHost<ScreenScroll>()->isFocusing);
    // The glide takes up to a second, and the extra 0.2 leaves room for it to finish.
    game.WaitGame(1.2);
    EXPECT_FALSE(OnHost<ScreenScroll>()->isFocusing);
    EXPECT_NEAR(Cam().gameObject().position().x, tower->position().x, 0.1f);
    EXPECT_NEAR(Cam().gameObject().position().y, tower->position().y + 20, 0.1f);
}

// The tombs lie far above the opening view: their markers sit on the screen's edge, turned
// towards them; a tomb the camera looks at has its marker hidden.
TEST_F(BattleFlow, MarkersPointAtOffscreenTombsFromTheScreenEdge) {
    Begin("general", 0);
    // Lets the opening glide end, so that the camera stands still while positions and angles are
    // compared.
    game.WaitGame(1.2);
    Battle_hud* hud = OnHost<Battle_hud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->indicators_tomb.size(), Map::spawnPoints.size());
    const float w = static_cast<float>(engine::render::Screen::width());
    const float h = static_cast<float>(engine::render::Screen::height());
    for (size_t i = 0; i < hud->indicators_tomb.size(); ++i) {
        engine::GameObject& marker = *hud->indicators_tomb[i];
        EXPECT_TRUE(marker.activeSelf()) << i;
        const engine::Vec3 at = marker.position();  // screen pixels on the canvas
        // Markers keep 5 percent of the width free on either side, with one pixel of tolerance. On
        // a screen 1000 pixels wide the allowed range is 49 to 951.
        EXPECT_GT(at.x, 0.05f * w - 1) << i;
        EXPECT_LT(at.x, 0.95f * w + 1) << i;
        // The top edge for markers is at 90 percent of the screen height. That point is turned
        // into world units, lowered by one unit and turned back into pixels, because the distance
        // is defined in the world and not on the screen.
        EXPECT_NEAR(at.y,
                    Cam().WorldToScreenPoint({0, Cam().ScreenToWorldPoint({0, 0.9f * h, 0}).y - 1, 0}).y, 1)
            << i << ": one unit inside the top edge";
        const engine::Vec2 dir = Map::spawnPoints[i]->position().xy() - CamPos();
        // Zero degrees points straight up and the angle grows counter-clockwise. A tomb straight
        // above gives 0, and one straight to the left, with x -1 and y 0, gives atan2(1, 0), which
        // is 90.
        const float expected = std::atan2(-dir.x, dir.y) * engine::kRadToDeg;
        EXPECT_NEAR(marker.rotation(), expected, 0.5f) << i;
    }
    EXPECT_FALSE(hud->indicator_lifetower->activeSelf()) << "the tower is on screen";

    const engine::Vec3 tomb = Map::spawnPoints[0]->position();
    // Ends any glide before the camera is moved by hand, or the scroll component could pull it
    // back towards the tower.
    OnHost<ScreenScroll>()->isFocusing = false;
    Cam().gameObject().SetPosition({tomb.x, tomb.y, -120});
    // The markers are updated per frame, so the new camera position shows in them only after one.
    game.WaitFrames(1);
    EXPECT_FALSE(hud->indicators_tomb[0]->activeSelf());
    EXPECT_TRUE(hud->indicator_lifetower->activeSelf()) << "now the tower is off screen";
}

// Which map each map type loads, whether the stage row shows, and the experience points.
TEST_F(BattleFlow, TheMapTypeChoosesTheMapAndTheRows) {
    struct Case {
        const char* type;
        // The number the test begins with, which need not be the number in the path. On the tiny
        // map 23 loads 3 and 17 loads 7, while the general map takes 12 unchanged.
        int stage;
        const char* navPath;
        bool stageRow, record, enemyRow;
        int extraPoints;  // over the general map's start
    } cases[] = {
        {"general", 3, "new/map/mobile_general/nav/3", true, false, true, 0},
        {"boss", 2, "new/map/mobile_boss/nav/2", true, false, true, 6},
        {"tiny", 23, "new/map/mobile_tiny/nav/3", true, false, true, 0},
        {"infinite", 0, "new/map/mobile_infinite/nav/0", false, true, false, 0},
        {"challenge_tower", 12, "new/map/mobile_general/nav/12", false, false, true, 0},
        {"challenge_part", 17, "new/map/mobile_tiny/nav/7", false, false, true, 0},
    };
    // The value -1 means not measured yet. The general map has to be the first row, since its
    // starting points are the base that the later rows are compared with.
    int generalPoints = -1;
    for (const Case& c : cases) {
        // Remembers where the log stands, so that the path is searched only among the lines of
        // this battle and not those of an earlier row.
        const size_t from = engine::LogLines().size();
        Begin(c.type, c.stage);
        EXPECT_TRUE(Logged(std::string("NAV PATH : ") + c.navPath, from)) << c.type;
        EXPECT_EQ(HudShown("top/stage"), c.stageRow) << c.type;
        EXPECT_EQ(HudShown("top/leftTop/record"), c.record) << c.type;
        EXPECT_EQ(HudShown("label_start/enemies"), c.enemyRow) << c.type;
        if (generalPoints < 0) generalPoints = Battle::exp_point;
        EXPECT_EQ(Battle::exp_point, generalPoints + c.extraPoints) << c.type;
        if (c.record) {
            EXPECT_EQ(HudText("top/leftTop/record/t_record"), "RECORD");
            EXPECT_EQ(HudText("top/leftTop/record/t_myRecord"), "MY RECORD");
        }
        // Each battle is ended, and given two frames to be cleared away, before the next row
        // begins its own.
        GiveUpConfirmed();
        game.WaitFrames(2);
    }
}

// The first of clear, defeat and confirmed give-up ends the battle; every later call does
// nothing, and only a clear or defeat counts a battle.
TEST_F(BattleFlow, EachEndingEndsTheBattleOnce) {
    for (const char* first : {"clear", "defeat", "giveup"}) {
        Begin("tiny", 0);
        // Read after Begin, so the difference at the end comes from the endings alone.
        const int battles = userData::count_battle();
        const auto end = [&](const std::string& how) {
            if (how == "clear") Battle::Clear();
            if (how == "defeat") Battle::Defeat();
            // Detached, the give-up goes on by itself while the test continues. The later calls
            // therefore arrive while it may still be under way, which is the case that must do
            // nothing.
            if (how == "giveup") Battle::Process_giveup().Detach();
        };
        end(first);
        // The pause is set within the first call, before any waiting, so calls that follow
        // directly already meet an ended battle.
        EXPECT_TRUE(Battle::isPause) << first;
        // Repeats the first ending as well as trying the other two, so calling the same one twice
        // is covered.
        for (const char* later : {"clear", "defeat", "giveup"}) end(later);
        game.WaitReal(2);
        EXPECT_FALSE(states::isIngamePlay) << first;
        EXPECT_EQ(Map::objMap.Get(), nullptr) << first;
        // A give-up adds nothing and the other two add exactly one, even though all three endings
        // were called after the first.
        EXPECT_EQ(userData::count_battle(), battles + (std::string(first) == "giveup" ? 0 : 1)) << first;
        EXPECT_EQ(Lobby_map::isShow(), std::string(first) == "giveup")
            << first << ": only the give-up returns to the stage map itself";
        // Closes the stage map that a give-up has opened, or the next pass would find it shown for
        // the wrong reason.
        Lobby_map::Hide();
    }
}

TEST_F(BattleFlow, AccountExperienceFollowsTheGameMinutes) {
    // A clear gives two points for each full minute: 59 seconds are no minute and give 0, while
    // 125 seconds are two minutes and give 4. A defeat gives nothing at 300 seconds, but at 301 it
    // gives one point for each of the five full minutes.
    struct Case {
        const char* how;
        float seconds;
        int exp;
    } cases[] = {{"clear", 59, 0}, {"clear", 125, 4}, {"defeat", 300, 0}, {"defeat", 301, 5}};
    for (const Case& c : cases) {
        Begin("tiny", 0);
        Clock(c.seconds);
        userData::level_id(10);  // no level-up within these gains
        // Starting from zero makes the final value equal to the gain.
        userData::exp(0);
        if (std::string(c.how) == "clear")
            Battle::Clear();
        else
            Battle::Defeat();
        game.WaitReal(2);
        EXPECT_EQ(userData::exp(), c.exp) << c.how << " " << c.seconds;
    }
}

// The settings window's quit button in battle asks first; cancelling leaves the battle on.
TEST_F(BattleFlow, GiveUpThroughTheSettingsAsksFirst) {
    Begin("general", 0);
    Setting::Show();
    // In battle this press only opens the notice. What happens to the battle depends on the button
    // pressed there.
    Setting::Press_quit();
    ASSERT_TRUE(game.WaitActive("canvas/ui_new/dialog_notice", 2));
    EXPECT_EQ(TextAt("dialog_notice/layout/t_title"), json::strUI(396));
    EXPECT_TRUE(game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_cancel"));
    game.WaitFrames(2);
    EXPECT_TRUE(states::isIngamePlay);
    EXPECT_FALSE(Battle::isPause);

    // Asking again after a cancel must work, so the first answer may not leave anything behind
    // that blocks the second notice.
    Setting::Press_quit();
    ASSERT_TRUE(game.WaitActive("canvas/ui_new/dialog_notice", 2));
    EXPECT_TRUE(game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok"));
    game.WaitFrames(3);
    EXPECT_FALSE(states::isIngamePlay);
    EXPECT_FALSE(Setting::isShow());
    EXPECT_TRUE(Lobby_map::isShow());
}

TEST_F(BattleFlow, EndTearsDownTheWholeBattle) {
    Begin("general", 1);
    game.WaitFrames(2);
    // A Ref becomes false once its object is destroyed, so it can be tested after the tear-down,
    // when a plain pointer could no longer be used.
    std::vector<engine::Ref<engine::GameObject>> leftovers;
    for (const char* layer : {"layout/ally", "layout/bullet", "layout/fx", "layout/enemy"})
        leftovers.emplace_back(World(layer)->CreateChild("x"));
    leftovers.emplace_back(World("layout/grabbedItem")->CreateChild("grabbedItem"));
    // Copied out before the ending, because the HUD component that holds the markers is removed
    // with the battle.
    std::vector<engine::Ref<engine::GameObject>> markers(OnHost<Battle_hud>()->indicators_tomb);
    markers.emplace_back(OnHost<Battle_hud>()->indicator_lifetower);
    // The tower's marker alone makes one, so this confirms that tomb markers are among those
    // checked.
    ASSERT_GT(markers.size(), 1u);
    // This flag, the open settings window and the doubled time scale are set on purpose, so that
    // the checks below prove the tear-down resets them and does not just find them at their
    // defaults.
    Battle::isFloating = true;
    Setting::Show();
    engine::Time::SetTimeScale(2);

    GiveUpConfirmed();
    // Leaves time for the destroyed objects to go before their references are tested.
    game.WaitFrames(2);
    for (const auto& o : leftovers) EXPECT_FALSE(o) << "the battle's objects are destroyed";
    for (const auto& m : markers) EXPECT_FALSE(m) << "the markers go with their component";
    EXPECT_EQ(World("layout/map"), nullptr);
    EXPECT_EQ(Map::objMap.Get(), nullptr);
    EXPECT_TRUE(Map::spawnPoints.empty());
    engine::NavMeshPath path;
    EXPECT_FALSE(engine::NavMesh::CalculatePath({0, 0}, {0, -50}, path)) << "the navigation data is gone";
    EXPECT_EQ(OnHost<Battle_hud>(), nullptr);
    EXPECT_EQ(OnHost<Battle_cancelArea_sensor>(), nullptr);
    EXPECT_EQ(OnHost<Battle_touch_sensor>(), nullptr);
    EXPECT_EQ(OnHost<ScreenZoom>(), nullptr);
    EXPECT_EQ(OnHost<ScreenScroll>(), nullptr);
    EXPECT_EQ(OnHost<Minimap_tracker>(), nullptr);
    EXPECT_FALSE(Minimap::isActive);
    EXPECT_FALSE(states::isIngamePlay);
    EXPECT_FALSE(Battle::isFloating);
    EXPECT_FALSE(Setting::isShow());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(v::trHud_ingame()->activeSelf());
    EXPECT_TRUE(Ui("window/bg")->GetComponent<engine::ui::Image>()->enabled());
    EXPECT_EQ(Ui("window")->child(0).name(), "bg") << "behind the lobby's HUD";
    EXPECT_TRUE(Lobby_map::isShow());
    EXPECT_TRUE(Ui("window/hud")->activeSelf());
}

// Regression: the first placement's 2-s delayed start of the waves outlived a give-up and
// started the waves of the next battle, where nothing was placed yet.
TEST_F(BattleFlow, ABattleEndedBeforeItsWavesStartLeavesTheNextBattleWaiting) {
    Begin("tiny", 0);
    engine::GameObject& placed = World("layout/ally")->CreateChild("unit");
    // Registering a unit counts as the first placement. It sets isStartedWave at once, whereas
    // isWave on the enemies component follows only after the delay.
    Units::Add_unit(UniqueIds::get_newId().value(), placed.AddComponent<Unit>());
    ASSERT_TRUE(Battle::isStartedWave);
    // Comes well within the two seconds, so the delayed start is still pending when this battle
    // ends.
    GiveUpConfirmed();
    game.WaitFrames(2);
    Begin("tiny", 0);
    // Longer than the delay, so a start left over from the first battle would have fired by now.
    game.WaitReal(3);
    ASSERT_NE(OnHost<Enemies>(), nullptr);
    EXPECT_FALSE(OnHost<Enemies>()->isWave) << "no waves before this battle's first placement";
    EXPECT_FALSE(Battle::isStartedWave);

    // This battle's own first placement starts them 2 s later.
    engine::GameObject& first = World("layout/ally")->CreateChild("unit");
    Units::Add_unit(UniqueIds::get_newId().value(), first.AddComponent<Unit>());
    game.WaitReal(2.2);
    EXPECT_TRUE(OnHost<Enemies>()->isWave);
}

// Regression for the runtime ids of enemies still on the field at the tear-down, which were
// never given back: after a give-up the pool hands out the same lowest ids again.
TEST_F(BattleFlow, EnemiesLeftOnTheFieldGiveTheirIdsBack) {
    Begin("tiny", 0);
    std::vector<int> taken;
    for (int i = 0; i < 3; ++i) {
        const int uId = UniqueIds::get_newId().value();
        taken.push_back(uId);
        engine::GameObject& obj = World("layout/enemy")->CreateChild(std::to_string(uId));
        // The tear-down can give back only the id held by the component. The object's name carries
        // the same number but is just a label here.
        obj.AddComponent<Enemy>().uId = uId;
    }
    GiveUpConfirmed();
    game.WaitFrames(1);
    // The pool hands out its lowest free id first, so getting the first two ids again, in the same
    // order, shows that they were returned.
    EXPECT_EQ(UniqueIds::get_newId().value(), taken.front());
    EXPECT_EQ(UniqueIds::get_newId().value(), taken[1]);
}

// Pressing the speed button from 1x goes to 2x, from 3x back to 1x; the icon follows.
TEST_F(BattleFlow, TheSpeedButtonCyclesThePresets) {
    Begin("tiny", 0);
    const std::string button = "canvas/ui_new/window/hud_ingame/top/btns_timespeed/btn_speed";
    auto* icon =
        Ui(std::string(kHud) + "top/btns_timespeed/btn_speed/icon")->GetComponent<engine::ui::Image>();
    EXPECT_EQ(Battle::selected_speed, 1);
    // Walks once round the cycle from the starting speed 1 and then one step further. The loop
    // therefore ends at 2, which the check after it needs.
    for (int expected : {2, 3, 1, 2}) {
        ASSERT_TRUE(game.Press(button));
        EXPECT_EQ(Battle::selected_speed, expected);
        game.WaitReal(1);  // the preset eases the time scale in
        EXPECT_EQ(engine::Time::timeScale(), expected);
        EXPECT_EQ(icon->sprite(),
                  engine::render::Sprites::Get("new/icon/ui/icon_speed_x" + std::to_string(expected)));
    }
    // A speed without a preset is stored as selected but leaves the time scale alone, so the scale
    // stays at the 2 from the last press.
    Battle::Set_speed(7);
    game.WaitReal(1);
    EXPECT_EQ(Battle::selected_speed, 7);
    EXPECT_EQ(engine::Time::timeScale(), 2) << "no preset for another value";
    Battle::Press_speed();
    EXPECT_EQ(Battle::selected_speed, 7) << "the button does nothing from an unknown speed";
}

TEST_F(BattleFlow, TheGridButtonTogglesThePlacementGrid) {
    // The grid button is optional like the minimap, so the setting must be on before Begin builds
    // the HUD.
    userData::isGridBtn(true);
    Begin("tiny", 0);
    ASSERT_TRUE(HudShown("bottom/btn_grid"));
    // The grid starts hidden, so the first press shows it and the second hides it again.
    for (bool shown : {true, false}) {
        ASSERT_TRUE(game.Press("canvas/ui_new/window/hud_ingame/bottom/btn_grid"));
        EXPECT_EQ(Map::objLimit->activeSelf(), shown);
    }
}

// The infinite record row: the running time against the stored best.
TEST_F(BattleFlow, TheRecordRowComparesWithTheStoredBest) {
    Begin("infinite", 0);
    // A stored 0 means that there is no record yet, so any time counts as new. Times are shown in
    // whole seconds: 65.7 reads as 65 and stays gray against 100. With 100.5 the row turns yellow
    // although both times read 100.
    struct Case {
        int stored;
        float now;
        std::string record, mine;
    } cases[] = {
        {0, 65.7f, tool::Set_yellow("NEW : " + tool::TimeString(65, "SEC")),
         tool::Set_gray("RECORD : NOTHING")},
        {100, 65.7f, tool::Set_gray("NEW : " + tool::TimeString(65, "SEC")),
         tool::Set_gray("RECORD : " + tool::TimeString(100, "SEC"))},
        {100, 100.5f, tool::Set_yellow("NEW : " + tool::TimeString(100, "SEC")),
         tool::Set_gray("RECORD : " + tool::TimeString(100, "SEC"))},
    };
    for (const Case& c : cases) {
        userData::Set_record("map_infinite", c.stored);
        // The running time is passed in directly, so these rows need no battle clock and no
        // waiting.
        Battle::SetUI_record(c.now);
        EXPECT_EQ(HudText("top/leftTop/record/t_record"), c.record) << c.stored << " " << c.now;
        EXPECT_EQ(HudText("top/leftTop/record/t_myRecord"), c.mine) << c.stored;
    }
}

// A defeat on the infinite map stores and posts a longer time before the tear-down; a give-up
// stores nothing however long it ran.
TEST_F(BattleFlow, TheInfiniteRecordIsKeptOnlyForALongerRunThatIsNotGivenUp) {
    // The rows build on each other. The first stores 80 from 80.5 seconds, since fractions are
    // dropped. The second is shorter and must leave the 80, and the third would beat it by far but
    // is given up.
    struct Case {
        bool giveUp;
        float seconds;
        int stored;
    } cases[] = {{false, 80.5f, 80}, {false, 50, 80}, {true, 500, 80}};
    // Cleared once before the loop and not per row, because the later rows need the record that
    // the first one leaves.
    userData::Set_record("map_infinite", 0);
    for (const Case& c : cases) {
        Begin("infinite", 0);
        Clock(c.seconds);
        if (c.giveUp)
            GiveUpConfirmed();
        else
            Battle::Defeat();
        game.WaitReal(2);
        EXPECT_FALSE(states::isIngamePlay);
        EXPECT_EQ(userData::getRecord("map_infinite"), c.stored) << c.seconds;
    }
}

}  // namespace
