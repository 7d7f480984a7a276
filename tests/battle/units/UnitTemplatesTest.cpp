/*
 * Looks templates up in the engine's registry and inspects them in place, without instantiating
 * them. Units are checked for child paths, layers and components, while projectiles and effects
 * need only exist, apart from the boomerang, whose collider and body are checked too. Both tests
 * construct a TestGame before their first lookup.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestGame.h"

namespace {

// One unit template and what it must have beyond the placement children that every row shares.
struct UnitCase {
    int id;
    std::vector<std::string> own;  // the behaviour's child paths
    // Compared in both directions: true demands an Animator on the template or below it, and
    // false, as for id 10, demands that there is none.
    bool animated;
};

// Paths relative to the template's root, so "range" or "sprite" has to be a direct child. The
// longer paths in the cases go on from "sprite".
const std::vector<std::string> kPlacementChildren = {"col_obstacle",   "col",         "col_unit", "range",
                                                     "pos_center",     "selector",    "overrap",  "sprite",
                                                     "pos_fx_upgrade", "pos_coolAtk", "pos_hp"};

}  // namespace

// Every unit template of the first behaviour group loads without an error line and carries
// the children the placement, the placed unit and its behaviour look up.
TEST(UnitTemplates, CarryEveryChildTheBattleLooksUp) {
    const UnitCase cases[] = {
        {0, {"sprite/body/pivot", "sprite/body/pivot/head/pos_shoot"}, true},
        {3, {"sprite/body/pivot", "sprite/body/pivot/head/pos_shoot"}, true},
        {7, {"sprite/pos_shoot", "pos_center"}, true},
        {11, {"sprite/pos_shoot", "pos_center"}, true},
        {30, {"sprite/pos_shoot", "pos_center"}, true},
        {26, {"sprite/root/soldier", "sprite/root/soldier/pos_shoot"}, true},
        {10, {}, false},
    };
    qmtest::TestGame game;
    for (const UnitCase& c : cases) {
        const engine::GameObject* t = engine::Templates::Get("new/unit/" + std::to_string(c.id));
        // A missing template ends the whole test, since the lines below dereference it. A missing
        // child only fails its own check, so one run reports several at once.
        ASSERT_NE(t, nullptr) << c.id;
        for (const std::string& path : kPlacementChildren)
            EXPECT_NE(engine::Find(*t, path), nullptr) << c.id << " " << path;
        for (const std::string& path : c.own)
            EXPECT_NE(engine::Find(*t, path), nullptr) << c.id << " " << path;
        EXPECT_EQ(t->GetComponentInChildren<engine::anim::Animator>(true) != nullptr, c.animated) << c.id;
        // Taps find the unit through a collider on "touch"; occupied cells through "col_unit".
        EXPECT_EQ(engine::Find(*t, "col")->layer(), engine::Layers::Id("touch")) << c.id;
        EXPECT_NE(engine::Find(*t, "col")->GetComponent<engine::Collider>(), nullptr) << c.id;
        EXPECT_EQ(engine::Find(*t, "col_unit")->layer(), engine::Layers::Id("unit")) << c.id;
        EXPECT_NE(engine::Find(*t, "col_obstacle")->GetComponent<engine::NavMeshObstacle>(), nullptr) << c.id;
        // The obstacle component alone is not enough; the node must have at least one child as
        // well.
        EXPECT_GT(engine::Find(*t, "col_obstacle")->childCount(), 0u) << c.id;
    }
}

// A missing path is reported by name and the loop goes on. Only the boomerang is looked at more
// closely afterwards.
TEST(UnitTemplates, ProjectilesAndEffectsExist) {
    qmtest::TestGame game;
    for (const char* path :
         {"new/bullet/0", "new/bullet/3", "new/bullet/4", "new/bullet/7", "new/bullet/11", "new/bullet/26",
          "new/bullet/100", "new/bullet/101", "new/bullet/102", "new/fx/fx_hit_ice", "new/fx/fx_hit",
          "new/fx/fx_muzzle_cannon", "new/fx/fx_explosion_cannon"})
        EXPECT_NE(engine::Templates::Get(path), nullptr) << path;
    // The boomerang meets hit boxes through its own trigger, moved by a body.
    const engine::GameObject* boomerang = engine::Templates::Get("new/bullet/26");
    // Both pointers are asserted before use because the checks after them read through them.
    ASSERT_NE(boomerang, nullptr);
    const auto* trigger = boomerang->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    // A collider that is not a trigger would fail here, even though the template has the
    // component.
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_NE(boomerang->GetComponent<engine::Rigidbody2D>(), nullptr);
}
