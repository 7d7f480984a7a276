/*
 * Instantiates templates by path in a battle world and checks how they are built: the child nodes
 * at their expected paths, no logged errors, and for unit 29 the rotation of two of its parts.
 * Each case creates its object, inspects it and destroys it before the next one, so a single world
 * serves a whole table.
 */
#include <string>
#include <vector>

#include "BehaveBWorld.h"

namespace {

using namespace behaveb;

// Every unit, bullet and effect template of the second group builds without a logged error
// and carries the children its behaviour and the placement look up.
TEST(BehaviourTemplates, BuildCleanlyWithTheChildrenTheirKindsNeed) {
    World w;
    struct Case {
        std::string path;
        std::vector<std::string> children;
    } cases[] = {
        {"new/unit/1", {"sprite/pos_shoot", "range", "pos_center"}},
        {"new/unit/2", {"sprite/pos_shoot"}},
        {"new/unit/5", {"sprite/body/pivot", "range"}},
        {"new/unit/6", {"col_unit"}},
        {"new/unit/8", {"sprite/pos_shoot", "pos_center", "range"}},
        {"new/unit/9", {"sprite/pos_shoot", "pos_center", "sprite/body/pin", "sprite/body/pin_shadow"}},
        {"new/unit/16", {"col_hit"}},
        {"new/unit/16_right", {"col_hit"}},
        {"new/unit/16_down", {"col_hit"}},
        {"new/unit/16_left", {"col_hit"}},
        {"new/unit/22", {"sprite/pos_shoot"}},
        {"new/unit/23", {"col_slow"}},
        {"new/unit/24", {"col_slow"}},
        {"new/unit/28", {"col_hit"}},
        {"new/unit/28_right", {"col_hit"}},
        {"new/unit/28_down", {"col_hit"}},
        {"new/unit/28_left", {"col_hit"}},
        {"new/unit/29", {"col_hit", "sprite/pin/body/pos_shoot", "sprite/pin/body/arrow"}},
        {"new/unit/29_right", {"col_hit", "sprite/pin/body/pos_shoot", "sprite/pin/body/arrow"}},
        {"new/unit/29_down", {"col_hit", "sprite/pin/body/pos_shoot", "sprite/pin/body/arrow"}},
        {"new/unit/29_left", {"col_hit", "sprite/pin/body/pos_shoot", "sprite/pin/body/arrow"}},
        {"new/bullet/1", {}},
        {"new/bullet/2", {}},
        {"new/bullet/8", {}},
        {"new/bullet/8_disapear", {}},
        {"new/bullet/9", {"sprite", "shadow"}},
        {"new/bullet/29", {}},
        {"new/fx/fx_enemy_portal_in", {}},
        {"new/fx/fx_enemy_portal_out", {}},
        {"new/fx/tGem", {"layout/t"}},
    };
    // Required of every path under "new/unit/" in addition to the case's own children. Bullets and
    // effects are held only to their own list.
    const std::vector<std::string> placed = {"col_obstacle",   "col",         "col_unit", "range",
                                             "pos_center",     "selector",    "overrap",  "sprite",
                                             "pos_fx_upgrade", "pos_coolAtk", "pos_hp"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The error list belongs to the world and is shared by the cases. Clearing it before the
        // template is built charges an error to the path that caused it.
        w.errors.clear();
        engine::GameObject* obj = engine::Instantiate(c.path, w.fxs, {0, 0, 0});
        ASSERT_NE(obj, nullptr);
        // One step runs before the errors are read, so those logged during that step count as well
        // as those logged while building.
        w.Run(1);
        // The message takes the first error only when there is one, because front() on an empty
        // vector is undefined.
        EXPECT_TRUE(w.errors.empty()) << (w.errors.empty() ? "" : w.errors.front());
        std::vector<std::string> names = c.children;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (c.path.rfind("new/unit/", 0) == 0) names.insert(names.end(), placed.begin(), placed.end());
        for (const std::string& child : names) EXPECT_NE(engine::Find(*obj, child), nullptr) << child;
        engine::Destroy(*obj);
    }
}

// The facing variants turn the attack box and the crossbow's bolt direction together.
TEST(BehaviourTemplates, FacingVariantsTurnTheBoxAndTheBolt) {
    World w;
    struct Case {
        const char* suffix;
        engine::Vec2 forward;
    } cases[] = {{"", {0, 1}}, {"_right", {1, 0}}, {"_down", {0, -1}}, {"_left", {-1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // The object is built anew for each suffix; the empty suffix gives the plain
        // "new/unit/29", which faces up.
        engine::GameObject* obj =
            engine::Instantiate(std::string("new/unit/29") + c.suffix, w.ally, {0, 0, 0});
        ASSERT_NE(obj, nullptr);
        // The box faces along its up axis. Turning (0, 1) by an angle a gives (-sin a, cos a), so
        // "_right" needs a turn of -90 degrees to reach (1, 0).
        float boxTurn = engine::Find(*obj, "col_hit")->rotation() * engine::kDegToRad;
        EXPECT_NEAR(-std::sin(boxTurn), c.forward.x, 1e-5) << "the box's up axis";
        EXPECT_NEAR(std::cos(boxTurn), c.forward.y, 1e-5);
        // The arrow points along its x axis instead, which turns to (cos a, sin a). The same
        // direction therefore needs another angle than the box: 90 degrees for the plain variant
        // and 0 for "_right".
        float arrow = engine::Find(*obj, "sprite/pin/body/arrow")->rotation() * engine::kDegToRad;
        EXPECT_NEAR(std::cos(arrow), c.forward.x, 1e-5) << "the arrow's x axis";
        EXPECT_NEAR(std::sin(arrow), c.forward.y, 1e-5);
        engine::Destroy(*obj);
    }
}

}  // namespace
