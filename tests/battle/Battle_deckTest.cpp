/*
 * Drives the battle deck through a simulated pointer: press a card, drag it past the lift
 * thresholds, move the floating copy over the field and release it. A release ends in a unit
 * listed in Units::data with its price taken, in a cancelled copy with the points untouched, or in
 * nothing at all while the battle is paused. The outcome is read from the static state of Battle
 * and Battle_deck, from the grabbed layer and from the deck and cancel panels. Removed objects and
 * components take effect over frames, so the tests let frames pass before they look for what is
 * gone. The first two tests check plain static functions and need no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlacementWorld.h"
#include "battle/Battle_cancelArea_sensor.h"
#include "battle/Battle_deck_item.h"
#include "battle/Unit_overlap_checker.h"
#include "core/Toast.h"
#include "core/cheat_flags.h"
#include "engine/render/LineRenderer.h"
#include "sheets/json_unit.h"

using namespace qm;
using placementtest::PlacementWorld;

namespace {

// With two facings the turn is a toggle: "up" goes to "right" and the other facings fall back to
// "up". With four it walks up, right, down, left and round again. An unknown facing, or a count
// other than 2 or 4 such as 0, 3 or -1, returns the input unchanged.
TEST(Battle_deck, FacingTurnsFollowTheUnitsNumberOfFacings) {
    struct Case {
        int dirWay;
        const char* from;
        const char* to;
    } cases[] = {
        {2, "up", "right"},          {2, "right", "up"},   {2, "down", "up"},     {2, "left", "up"},
        {4, "up", "right"},          {4, "right", "down"}, {4, "down", "left"},   {4, "left", "up"},
        {4, "sideways", "sideways"}, {0, "up", "up"},      {3, "right", "right"}, {-1, "left", "left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Battle_deck::NextDir(c.dirWay, c.from), c.to)
            << "dirWay " << c.dirWay << " from " << c.from;
}

TEST(Battle_deck, GridSnapRoundsHalvesToTheEvenCell) {
    struct Case {
        float in, out;
    } cases[] = {
        {25, 20}, {35, 40}, {-25, -20}, {-35, -40},   {24.9f, 20}, {25.1f, 30},     {15, 20},
        {5, 0},   {-5, 0},  {0, 0},     {44.99f, 40}, {-0.01f, 0}, {1234.5f, 1230}, {1235, 1240},
    };
    for (const auto& c : cases) {
        // The negated input goes in as y, so one pass covers both axes and shows that rounding is
        // symmetric around zero.
        engine::Vec2 s = Battle_deck_item_grabbed::SnapPosistion(c.in, -c.in);
        EXPECT_EQ(s.x, c.out) << c.in;
        EXPECT_EQ(s.y, c.out == 0 ? 0 : -c.out) << -c.in;
    }
}

// Init has run in the fixture by the time the body starts, so this reads its result: the deck
// shown, the cancel area hidden, one "up" facing per slot and each card bound to the unit id saved
// for that slot.
TEST_F(PlacementWorld, InitBindsEveryCardAndDrawsItsUnit) {
    EXPECT_TRUE(Battle_deck::trDeck()->activeSelf());
    EXPECT_FALSE(Battle_deck::trCancelFloating()->activeSelf());
    EXPECT_EQ(Battle_deck::unitDirs_currentDeck, (std::vector<std::string>(5, "up")));
    for (int slot = 0; slot < 5; ++slot) {
        auto* item = Card(slot)->GetComponent<Battle_deck_item>();
        ASSERT_NE(item, nullptr) << slot;
        EXPECT_EQ(item->item_id, userData::unitIds_currentDeck()[static_cast<size_t>(slot)]);
        int price = json_unit::price_spawn(item->item_id);
        // The ten "exp" children work as a price gauge: with a price of 2, children 0 and 1 are
        // active and 2 to 9 are not.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(engine::Find(*Card(slot), "exp/" + std::to_string(i))->activeSelf(), i < price)
                << slot << "/" << i;
        EXPECT_EQ(engine::Find(*Card(slot), "t")->GetComponent<engine::ui::Text>()->text(),
                  json_unit::name(item->item_id));
    }
    // The overlay follows the points: unit 0 costs 2.
    Battle::exp_point = 1;
    // Battle::exp_point is written directly here, so the test asks for the redraw itself. The
    // overlay shows at 1 point and goes at 2, which means that exactly the price is enough.
    Battle_deck::RefreshUI_able_item();
    EXPECT_TRUE(engine::Find(*Card(0), "dis")->activeSelf());
    Battle::exp_point = 2;
    Battle_deck::RefreshUI_able_item();
    EXPECT_FALSE(engine::Find(*Card(0), "dis")->activeSelf());

    // A later change of the saved deck does not reach the running battle.
    userData::unitIds_currentDeck()[0] = 7;
    // The lookup still finds the tower in slot 0 although the saved deck now holds 7 there, so the
    // battle works from the ids it took at Init. An id outside the deck gives -1.
    EXPECT_EQ(Battle_deck::slot_id(placementtest::kTower), 0);
    EXPECT_EQ(Battle_deck::slot_id(99), -1);
}

TEST_F(PlacementWorld, TurningAFacingRedrawsTheIconAndChangesTheLiftedTemplate) {
    // Reads the sprite name of card 1 afresh on each call, and gives an empty string when no
    // sprite is set, so a missing icon fails the comparison instead of crashing.
    auto icon = [&] {
        auto* image = engine::Find(*Card(1), "icon")->GetComponent<engine::ui::Image>();
        return image->sprite() ? image->sprite()->name : std::string();
    };
    EXPECT_EQ(icon(), "new/icon/unit/16");
    // Four turns come full circle back to "up", so the single turn after the loop lands on
    // "right". The icon name carries the facing as a suffix, except for "up", which uses the bare
    // name.
    for (const char* expected : {"right", "down", "left", "up"}) {
        Battle_deck::SetRotate(placementtest::kBoxTower);
        EXPECT_EQ(Battle_deck::unitDir(1), expected);
    }
    Battle_deck::SetRotate(placementtest::kBoxTower);
    EXPECT_EQ(icon(), "new/icon/unit/16_right");
    Battle_deck::SetRotate(placementtest::kTower);  // unit 0 has no facings
    EXPECT_EQ(Battle_deck::unitDir(0), "up");

    // The facing chosen on the card must reach the lifted copy: the copy is expected to hold the
    // child "template_right", matching the turn made above.
    LiftTo(1, {0, 20});
    ASSERT_NE(Floating(), nullptr);
    EXPECT_EQ(Floating()->gameObject().name(), "grabbedItem");
    EXPECT_NE(engine::Find(Floating()->gameObject(), "template_right"), nullptr);
}

// A lift needs more than 150 upwards and less than 200 sideways, to either side, in the same
// frame; both limits are strict. In the "sideways first" case the first two positions are too far
// out at 250, and the third, 100 across and 200 up, lifts. An early sideways swing therefore does
// not spoil the drag.
TEST_F(PlacementWorld, ADragLiftsOnlyPastBothThresholds) {
    struct Case {
        const char* name;
        std::vector<engine::Vec2> moves;  // pointer offsets from the press, one frame each
        bool lifts;
    } cases[] = {
        {"exactly 150 up", {{0, 150}}, false},
        {"151 up", {{0, 151}}, true},
        {"151 up and 199 sideways", {{199, 151}}, true},
        {"151 up and exactly 200 sideways", {{200, 151}}, false},
        {"151 up and 199 to the left", {{-199, 151}}, true},
        {"sideways first, then up", {{250, 20}, {250, 200}, {100, 200}}, true},
        {"downwards", {{0, -200}}, false},
    };
    for (const auto& c : cases) {
        engine::Vec2 start = CardCenter(0);
        Down(start);
        // Offsets count from the press point and do not add up from move to move.
        for (engine::Vec2 m : c.moves) Move({start.x + m.x, start.y + m.y});
        EXPECT_EQ(Battle::isFloating, c.lifts) << c.name;
        EXPECT_EQ(Floating() != nullptr, c.lifts) << c.name;
        // Released below the field: the lift (if any) is cancelled.
        engine::Vec2 last = c.moves.back();
        Up({start.x + last.x, start.y + last.y});
        game.WaitFrames(2);
        EXPECT_FALSE(Battle::isFloating) << c.name;
        EXPECT_EQ(GrabbedLayer()->childCount(), 0u) << c.name;
        // Neither a drag that fails to lift nor a cancelled lift may cost points.
        EXPECT_EQ(Battle::exp_point, 10) << c.name;
    }
}

// Affordability is checked at the lift, not just at the release: with 1 point against a price of 2
// no copy is created and the deck stays in view.
TEST_F(PlacementWorld, ACardWhosePriceIsNotCoveredDoesNotLift) {
    Battle::exp_point = 1;  // unit 0 costs 2
    LiftTo(0, {0, 20});
    EXPECT_FALSE(Battle::isFloating);
    EXPECT_EQ(GrabbedLayer()->childCount(), 0u);
    EXPECT_TRUE(Battle_deck::trDeck()->activeSelf());
}

TEST_F(PlacementWorld, TheFloatingCopySnapsHangsAboveThePointerAndShowsItsRange) {
    Down(CardCenter(0));
    // 160 upwards passes the lift threshold of 150, so the copy exists before the next move
    // carries it over the field.
    Move({CardCenter(0).x, CardCenter(0).y + 160});
    // In steps of 10, x is 0.46 and rounds to 0, and y is 1.62 and rounds to 2, hence the cell (0,
    // 20).
    Move(Screen({4.6f, 16.2f}));  // snaps to (0, 20)
    game.Runtime().Frame();
    Battle_deck_item_grabbed* g = Floating();
    ASSERT_NE(g, nullptr);
    engine::GameObject& obj = g->gameObject();
    EXPECT_EQ(obj.position().x, 0);
    EXPECT_EQ(obj.position().y, 20 + Battle_deck_item_grabbed::offset_hand);
    // The root scale turns the local sizes below into world sizes: a range sprite of 12 covers
    // 120, and an outline radius of 6 reaches 60.
    EXPECT_EQ(obj.localScale().x, 10);
    // While it floats, the copy has its colliders and its navigation obstacle switched off, so it
    // cannot occupy the cell it is being tested against. Placing it switches "col" and "col_unit"
    // on again.
    EXPECT_FALSE(engine::Find(obj, "col")->activeSelf());
    EXPECT_FALSE(engine::Find(obj, "col_unit")->activeSelf());
    EXPECT_FALSE(engine::Find(obj, "col_obstacle")->GetComponent<engine::NavMeshObstacle>()->enabled());
    // Range 60 on a circle: the sprite spans 120 world units, the outline runs 6 local units out.
    EXPECT_FLOAT_EQ(engine::Find(obj, "range")->localScale().x, 12);
    auto* line = engine::Find(obj, "line")->GetComponent<engine::render::LineRenderer>();
    // Fifty points on a closed loop are 7.2 degrees apart, so point 25 lies half a turn from point
    // 0, at x = -6.
    ASSERT_EQ(line->positionCount(), 50);
    EXPECT_TRUE(line->loop());
    EXPECT_NEAR(line->GetPosition(0).x, 6, 1e-5);
    EXPECT_NEAR(line->GetPosition(25).x, -6, 1e-5);
    // The deck gives way to the cancel area; the footprint on a free cell is green.
    EXPECT_FALSE(Battle_deck::trDeck()->activeSelf());
    EXPECT_TRUE(Battle_deck::trCancelFloating()->activeSelf());
    engine::GameObject* overrap = engine::Find(obj, "overrap");
    EXPECT_TRUE(overrap->activeSelf());
    EXPECT_EQ(overrap->GetComponent<engine::render::SpriteRenderer>()->color(), v::color_obstacle_no);

    // Just below the cancel line: hovered, the tint hidden, no points taken on release.
    float line_y = Battle_deck::y_cancelLine();
    Move(Screen({0, line_y - 6}));
    EXPECT_TRUE(Battle_deck::isHoveringCancel);
    EXPECT_TRUE(engine::Find(*Battle_deck::trCancelFloating(), "selector")->activeSelf());
    // Going back over the field and down again shows that the hover flag follows the pointer and
    // does not stick once it has been set.
    Move(Holding({0, 20}));
    EXPECT_FALSE(Battle_deck::isHoveringCancel);
    Move(Screen({0, line_y - 6}));
    EXPECT_FALSE(overrap->activeSelf());
    Up(Screen({0, line_y - 6}));
    game.WaitFrames(2);
    EXPECT_FALSE(Battle::isFloating);
    EXPECT_EQ(GrabbedLayer()->childCount(), 0u);
    EXPECT_EQ(Battle::exp_point, 10);
    EXPECT_TRUE(Battle_deck::trDeck()->activeSelf());
    EXPECT_FALSE(Battle_deck::trCancelFloating()->activeSelf());
    EXPECT_TRUE(Units::data.empty());
}

// Each sensor answers for its own cell, and a cell counts as free only if it exists, allows
// placing, can be walked and holds no other unit. The cases fail one of these conditions at a
// time.
TEST_F(PlacementWorld, FootprintSensorsAreFreeOnlyOverAnUnoccupiedCell) {
    PlaceDirect(placementtest::kTower, {-20, 20});
    game.WaitFrames(2);  // the new unit's occupancy marker enters the physics world
    struct Case {
        const char* name;
        engine::Vec2 at;
        bool free;
    } cases[] = {
        {"a free cell", {0, 20}, true},
        {"a cell another unit occupies", {-20, 20}, false},
        {"no cell at all", placementtest::kOffField, false},
        {"a cell that does not allow placing", placementtest::kNotInstall, false},
        {"a cell that cannot be walked", placementtest::kNotWalkable, false},
    };
    // One floating-style object with a sensor per case, in case order.
    engine::GameObject& probe = engine::CreateObject("probe", GrabbedLayer());
    // The checker is given the same child names as a real floating copy: its sensors sit under
    // "col_obstacle" and the tint sprite is "overrap".
    engine::GameObject& col = probe.CreateChild("col_obstacle");
    for (const auto& c : cases) col.CreateChild(c.name).SetPosition({c.at.x, c.at.y, 0});
    engine::GameObject& overrap = probe.CreateChild("overrap");
    overrap.AddComponent<engine::render::SpriteRenderer>();
    // Added last, so the sensors and the tint sprite already exist whenever the checker looks for
    // them.
    auto& checker = probe.AddComponent<Unit_overlap_checker>();
    std::vector<bool> answers = checker.IsWalkables();
    ASSERT_EQ(answers.size(), std::size(cases));
    // Answers are matched to cases by index, which relies on the checker reporting its sensors in
    // the order they were created.
    for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], cases[i].free) << cases[i].name;
    // One blocked sensor is enough to tint the whole footprint as blocked, even though the first
    // sensor is free.
    EXPECT_EQ(overrap.GetComponent<engine::render::SpriteRenderer>()->color(), v::color_obstacle_yes);
}

TEST_F(PlacementWorld, APaidReleaseTurnsTheCopyIntoAPlacedUnitThatBlocksItsCell) {
    LiftTo(0, {0, 20});
    Battle_deck_item_grabbed* g = Floating();
    ASSERT_NE(g, nullptr);
    engine::GameObject& obj = g->gameObject();
    g->Placed(true);  // the payment's answer
    ASSERT_EQ(Units::data.size(), 1u);
    Unit* unit = Units::data.begin()->second.Get();
    // The floating object itself becomes the unit; no second object is created. It moves under
    // "ally" and takes its unique id as its name.
    ASSERT_EQ(unit, obj.GetComponent<Unit>());
    EXPECT_EQ(unit->item_id, placementtest::kTower);
    EXPECT_EQ(obj.parent()->name(), "ally");
    EXPECT_EQ(obj.name(), std::to_string(unit->unique_id));
    EXPECT_TRUE(engine::Find(obj, "col")->activeSelf());
    EXPECT_TRUE(engine::Find(obj, "col_unit")->activeSelf());
    EXPECT_FALSE(engine::Find(obj, "overrap")->activeSelf());
    EXPECT_TRUE(Battle::isStartedWave);
    // The parts needed only for dragging are gone after these frames: the grab and overlap
    // components, the outline, and the sprites under "col_obstacle".
    game.WaitFrames(2);
    EXPECT_EQ(obj.GetComponent<Battle_deck_item_grabbed>(), nullptr);
    EXPECT_EQ(obj.GetComponent<Unit_overlap_checker>(), nullptr);
    EXPECT_EQ(engine::Find(obj, "line"), nullptr);
    EXPECT_TRUE(engine::Find(obj, "col_obstacle")
                    ->GetComponentsInChildren<engine::render::SpriteRenderer>(true)
                    .empty());

    // The release's own closing steps, which the direct answer above skipped.
    Up(Holding({0, 20}));
    Battle_deck::Hide_cancelArea();
    Battle::isFloating = false;

    // The next copy over that cell is blocked and tinted red; its release places nothing.
    LiftTo(0, {0, 20});
    ASSERT_NE(Floating(), nullptr);
    EXPECT_EQ(engine::Find(Floating()->gameObject(), "overrap")
                  ->GetComponent<engine::render::SpriteRenderer>()
                  ->color(),
              v::color_obstacle_yes);
    Up(Holding({0, 20}));
    game.WaitFrames(2);
    // The count is still 1, the unit placed earlier, so the blocked copy was discarded and not
    // added as a second unit.
    EXPECT_EQ(Units::data.size(), 1u);
    EXPECT_EQ(GrabbedLayer()->childCount(), 0u);
}

// Whether this build's experience points pay (the payment module may still be a stand-in).
TEST_F(PlacementWorld, AReleaseOnAFreeCellPaysExactlyThePrice) {
    Battle::exp_point = 2;  // exactly the price of unit 0
    LiftTo(0, {0, 20});
    Up(Holding({0, 20}));
    // The points, the placed unit and the redrawn cards are all expected as soon as Up returns,
    // with no extra frames. The price of 2 uses up the 2 points, which puts the overlay back on
    // card 0.
    EXPECT_EQ(Battle::exp_point, 0);
    EXPECT_FALSE(Battle::isFloating);
    EXPECT_EQ(Units::data.size(), 1u);
    EXPECT_TRUE(engine::Find(*Card(0), "dis")->activeSelf());  // the cards were redrawn
    EXPECT_TRUE(Battle_deck::trDeck()->activeSelf());
}

// Being blocked does not prevent the lift: the copy appears off the field tinted as blocked, and
// the decision falls at the release, which cancels it before any payment.
TEST_F(PlacementWorld, AReleaseOnABlockedFootprintCancelsWithoutTakingPoints) {
    LiftTo(0, placementtest::kOffField);
    ASSERT_NE(Floating(), nullptr);
    EXPECT_EQ(engine::Find(Floating()->gameObject(), "overrap")
                  ->GetComponent<engine::render::SpriteRenderer>()
                  ->color(),
              v::color_obstacle_yes);
    Up(Holding(placementtest::kOffField));
    game.WaitFrames(2);
    EXPECT_FALSE(Battle::isFloating);
    EXPECT_EQ(GrabbedLayer()->childCount(), 0u);
    EXPECT_EQ(Battle::exp_point, 10);
    EXPECT_TRUE(Units::data.empty());
    EXPECT_FALSE(Battle::isStartedWave);  // a cancelled lift starts nothing
    EXPECT_TRUE(Battle_deck::trDeck()->activeSelf());
    EXPECT_FALSE(Battle_deck::trCancelFloating()->activeSelf());
}

// A card lifted under the console's flag without its price: the failed payment ends the
// lift like a cancel instead of leaving the copy and the paused battle behind.
TEST_F(PlacementWorld, AFailedPaymentEndsLikeACancel) {
    // Without this flag a card with 0 points against a price of 2 would not lift, and the failing
    // payment could not be reached.
    cheat_flags::isCheat = true;
    Battle::exp_point = 0;
    LiftTo(0, {0, 20});
    ASSERT_NE(Floating(), nullptr);
    Up(Holding({0, 20}));
    EXPECT_TRUE(Toast::isShow);
    game.WaitFrames(2);
    EXPECT_FALSE(Battle::isFloating);
    EXPECT_EQ(GrabbedLayer()->childCount(), 0u);
    EXPECT_EQ(Battle::exp_point, 0);
    EXPECT_TRUE(Units::data.empty());
    EXPECT_TRUE(Battle_deck::trDeck()->activeSelf());
    EXPECT_FALSE(Battle_deck::trCancelFloating()->activeSelf());
    // The flag is static and outlives the test; left on, it could let a card lift in a test that
    // expects the price check to refuse it.
    cheat_flags::isCheat = false;
}

TEST_F(PlacementWorld, ReleasingWhileTheBattleEndsLeavesTheCopy) {
    LiftTo(0, {0, 20});
    // With the pause set while the copy is in hand, the release neither pays nor cancels: the
    // points stay at 10 and the copy is still there two frames later.
    Battle::isPause = true;
    Up(Holding({0, 20}));
    game.WaitFrames(2);
    EXPECT_NE(Floating(), nullptr);
    EXPECT_EQ(Battle::exp_point, 10);
    Battle::isPause = false;
}

TEST_F(PlacementWorld, TheDeckWidthFitsTheScreenOnlyWhenWiderThanTheMinimum) {
    auto* rt = Battle_deck::trDeck()->GetComponent<engine::ui::RectTransform>();
    // The screen width is read from the canvas, so the cases close to it hold at whatever
    // resolution the test runs.
    float screen = v::trCanvas()->GetComponent<engine::ui::RectTransform>()->rect().width;
    struct Case {
        float width, fitted;
    } cases[] = {{600, 600}, {664, 664}, {screen - 10, screen - 10}, {screen + 200, screen}};
    // A deck narrower than the screen keeps its width and is not stretched; one 200 wider is cut
    // back to the screen width.
    for (const auto& c : cases) {
        rt->SetSizeWithCurrentAnchors(0, c.width);
        // Axis 0 is the width and axis 1 the height. The height is set again in each round, so a
        // fit that also changed it would be caught.
        rt->SetSizeWithCurrentAnchors(1, 250);
        Battle_deck::Fit_width();
        EXPECT_FLOAT_EQ(rt->rect().width, c.fitted) << c.width;
        EXPECT_FLOAT_EQ(rt->rect().height, 250) << c.width;
    }
}

TEST_F(PlacementWorld, TheCancelAreaFollowsTheFloatingCopyWhileACardIsLifted) {
    v::trSystem()->AddComponent<Battle_cancelArea_sensor>();
    // A bare object with the copy's name, without the grabbed component, is enough to make the
    // sensor swap the panels.
    engine::GameObject& copy = engine::CreateObject("grabbedItem", GrabbedLayer());
    Battle::isFloating = true;
    game.WaitFrames(2);
    EXPECT_TRUE(Battle_deck::trCancelFloating()->activeSelf());
    EXPECT_FALSE(Battle_deck::trDeck()->activeSelf());
    // Battle::isFloating stays true here, so it is the disappearance of the copy that brings the
    // deck back.
    engine::Destroy(copy);
    game.WaitFrames(2);
    EXPECT_FALSE(Battle_deck::trCancelFloating()->activeSelf());
    EXPECT_TRUE(Battle_deck::trDeck()->activeSelf());
    // Not lifted: the sensor leaves the panels alone.
    Battle::isFloating = false;
    // The cancel area is opened by hand with no copy on the layer. An acting sensor would close it
    // within two frames, as it did above, so its staying open shows that the flag gates the
    // sensor.
    Battle_deck::Show_cancelArea();
    game.WaitFrames(2);
    EXPECT_TRUE(Battle_deck::trCancelFloating()->activeSelf());
}

TEST_F(PlacementWorld, EndUnbindsTheCardsAndForgetsTheFacings) {
    Battle_deck::End();
    EXPECT_TRUE(Battle_deck::unitDirs_currentDeck.empty());
    // The facings are cleared at once, but the card components are checked after a frame. The
    // cards themselves stay; just their binding is removed.
    game.WaitFrames(1);
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(Card(slot)->GetComponent<Battle_deck_item>(), nullptr) << slot;
}

}  // namespace
