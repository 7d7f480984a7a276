/*
 * Checks which components the wiring functions attach for a given id. Each case creates a bare
 * child object, calls the function with the id and then inspects the types and the number of
 * components on it. The unit test also compares the obstacle flag, which is looked up by id alone,
 * and the life tower test calls its function twice to show that the repeat adds nothing.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "battle/units/BehaveAWorld.h"
#include "battle/units/UnitBehaviours.h"
#include "battle/units/Unit_lifetower_frostStone.h"
#include "battle/units/Unit_lifetower_hotHeart.h"
#include "battle/units/Unit_lifetower_lightCrystal.h"
#include "battle/units/Unit_lifetower_timeTower.h"
#include "battle/units/Unit_soldier_bumerang.h"
#include "battle/units/Unit_tower_arrow.h"
#include "battle/units/Unit_tower_arrow_ice.h"
#include "battle/units/Unit_tower_balloonbomb.h"
#include "battle/units/Unit_tower_cannon.h"
#include "battle/units/Unit_tower_cannon_multi.h"

using behave_a::World;

namespace {

// Turns a component type into a plain function, so that rows testing for different classes fit the
// same std::function field.
template <class T>
bool Has(const engine::GameObject& o) {
    return o.GetComponent<T>() != nullptr;
}

}  // namespace

TEST(Wiring, EachUnitIdGetsItsBehaviourAndObstacleFlag) {
    struct Case {
        int id;
        // Left null for ids that get no class of this group. An empty std::function converts to
        // false, which picks the branch below, and the obstacle flag is checked either way.
        std::function<bool(const engine::GameObject&)> has;
        bool obstacle;
    };
    const Case cases[] = {
        {0, Has<qm::Unit_tower_arrow>, true},
        {3, Has<qm::Unit_tower_arrow_ice>, true},
        {7, Has<qm::Unit_tower_cannon>, true},
        {11, Has<qm::Unit_tower_balloonbomb>, true},
        {26, Has<qm::Unit_soldier_bumerang>, false},
        {30, Has<qm::Unit_tower_cannon_multi>, true},
        {10, nullptr, true},
        {6, nullptr, false},
        {23, nullptr, false},
        {24, nullptr, false},
        {1, nullptr, true},
        {29, nullptr, true},
        {4, nullptr, false},
        {99, nullptr, false},
    };
    World w;
    for (const Case& c : cases) {
        engine::GameObject& obj = w.ally->CreateChild(std::to_string(c.id));
        qm::UnitBehaviours::Add_unit_behaviour(obj, c.id);
        if (c.has) {
            EXPECT_TRUE(c.has(obj)) << c.id;
            // Together with the check above, this rules out a second behaviour attached beside the
            // right one.
            EXPECT_EQ(obj.componentCount(), 1u) << c.id;
        }
        // Ids outside this group get none of its classes here (their own wiring adds theirs).
        if (!c.has) {
            EXPECT_FALSE(Has<qm::Unit_tower_arrow>(obj) || Has<qm::Unit_tower_cannon>(obj)) << c.id;
        }
        EXPECT_EQ(qm::UnitBehaviours::isObstacle(c.id), c.obstacle) << c.id;
    }
}

TEST(Wiring, LifeTowersGetTheirBehaviourOnce) {
    World w;
    struct Case {
        int id;
        // Returns a number rather than a yes or no, because a test for presence would also pass
        // with two copies.
        std::function<size_t(const engine::GameObject&)> count;
    };
    const Case cases[] = {
        {100,
         [](const engine::GameObject& o) {
             return o.GetComponents<qm::Unit_lifetower_lightCrystal>().size();
         }},
        {101,
         [](const engine::GameObject& o) { return o.GetComponents<qm::Unit_lifetower_hotHeart>().size(); }},
        {102,
         [](const engine::GameObject& o) { return o.GetComponents<qm::Unit_lifetower_frostStone>().size(); }},
        {103,
         [](const engine::GameObject& o) { return o.GetComponents<qm::Unit_lifetower_timeTower>().size(); }},
    };
    for (const Case& c : cases) {
        // The children all share one name, so each case works through the reference returned here
        // and never looks the object up by name.
        engine::GameObject& obj = w.ingame->CreateChild("lifetower");
        qm::UnitBehaviours::Add_lifetower_behaviour(obj, c.id);
        // The repeated call is the point of the test: adding without first looking for the
        // component would leave two, and both counts below would fail.
        qm::UnitBehaviours::Add_lifetower_behaviour(obj, c.id);
        EXPECT_EQ(c.count(obj), 1u) << c.id;
        EXPECT_EQ(obj.componentCount(), 1u) << c.id;
    }
}
