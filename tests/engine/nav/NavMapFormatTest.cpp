/*
 * Checks what navigation accepts as input: the fixture map's layout, the link from a navigation
 * path to its map, and the JSON properties of the components. Most tests make their own Runtime
 * and register the navigation types before reading anything, because templates and components are
 * looked up by name. Failures are checked through their text as well: loading reports through the
 * log, component builders through an error string.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NavFixture.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavTypes.h"

namespace {

using nlohmann::json;

std::string FixtureFile() {
    return std::string(QM_ASSETS_DIR) + "/templates/" + navtest::kMapPath + ".json";
}

TEST(NavMapFormat, FixtureMapHasTheChildrenTheBattleLooksUp) {
    engine::Runtime runtime;
    engine::RegisterNavigationTypes();
    auto map = navtest::ReadTemplate(FixtureFile());
    for (const char* path :
         {"tombs", "nav", "nav/field", "nav/col_nav", "limit", "outside", "pos_base", "decoration"})
        EXPECT_NE(engine::Find(*map, path), nullptr) << path;
    // An ASSERT, as the map fixture takes the first child of "tombs" for the spawn point.
    ASSERT_GE(engine::Find(*map, "tombs")->childCount(), 1u);
    EXPECT_NE(engine::Find(*map, "nav")->GetComponent<engine::NavSurface>(), nullptr);
    EXPECT_NE(engine::Find(*map, "nav/field")->GetComponent<engine::NavArea>(), nullptr);
    // The map is authored as the battle shows it: scale 10, so the corridor is 320 units long.
    EXPECT_EQ(map->localScale(), (engine::Vec3{10, 10, 10}));
    EXPECT_EQ(engine::Find(*map, "pos_base")->position(), (engine::Vec3{140, 0, 0}));
}

TEST(NavMapFormat, NavigationDataIsBuiltOnceAndKept) {
    engine::Runtime runtime;
    engine::RegisterNavigationTypes();
    engine::Templates::Register(navtest::kMapPath, navtest::ReadTemplate(FixtureFile()));
    auto data = engine::NavMeshData::Load(navtest::kNavPath);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name(), navtest::kNavPath);
    // This compares pointers, not contents: a second load must return the very same object.
    EXPECT_EQ(engine::NavMeshData::Load(navtest::kNavPath), data);
    // The field less the agent radius of 1.
    EXPECT_NEAR(data->boundsMin().x, -160, 1e-3f);
    EXPECT_NEAR(data->boundsMax().x, 160, 1e-3f);
    EXPECT_EQ(data->settings().cellSize, 0.5f);
}

// The map path is the navigation path without its "nav" segment, which must stand whole just
// before the last name: "nav/3" gives "3". A path with no such segment, with nothing after it, or
// with "navy" in its place gives an empty string.
TEST(NavMapFormat, NavigationPathsNameTheirMap) {
    struct Case {
        const char* nav;
        const char* map;
    };
    for (const Case& c : {Case{"new/map/mobile_general/nav/3", "new/map/mobile_general/3"},
                          Case{"nav/3", "3"}, Case{"new/map/mobile_general/3", ""},
                          Case{"new/map/mobile_general/nav/", ""}, Case{"new/map/mobile_general/navy/3", ""}})
        EXPECT_EQ(engine::NavMeshData::MapPathOf(c.nav), c.map) << c.nav;
}

TEST(NavMapFormat, BadNavigationPathsAreLogged) {
    engine::Runtime runtime;
    engine::SetLogEcho(false);
    struct Case {
        const char* path;
        const char* logged;
    };
    // An object without children, so that loading finds the template but no "nav" below it.
    auto noNav = std::make_unique<engine::GameObject>("2");
    engine::Templates::Register("new/map/mobile_fixture/2", std::move(noNav));
    auto flat = std::make_unique<engine::GameObject>("4");
    flat->CreateChild("nav");  // a surface with no walkable area
    engine::Templates::Register("new/map/mobile_fixture/4", std::move(flat));
    // The cases fail for different reasons: the path lacks the "nav" segment, no template has the
    // name, the template lacks the child, or the child offers no ground.
    for (const Case& c : {Case{"new/map/mobile_fixture/1", "not a map's navigation path"},
                          Case{"new/map/mobile_fixture/nav/9", "no map template 'new/map/mobile_fixture/9'"},
                          Case{"new/map/mobile_fixture/nav/2", "has no child \"nav\""},
                          Case{"new/map/mobile_fixture/nav/4", "nothing is walkable"}}) {
        // Cleared for each case, so that a message logged by an earlier one cannot satisfy this
        // check.
        engine::ClearLog();
        EXPECT_EQ(engine::NavMeshData::Load(c.path), nullptr) << c.path;
        EXPECT_TRUE(engine::LogContains(c.logged)) << c.path;
    }
    engine::ClearLog();
    // Null data is answered with an invalid instance and a log line, so a failed Load can be
    // passed straight on.
    EXPECT_FALSE(engine::NavMesh::AddNavMeshData(nullptr).valid());
    EXPECT_TRUE(engine::LogContains("no navigation data"));
}

TEST(NavMapFormat, ComponentPropertiesAreRead) {
    engine::Runtime runtime;
    engine::RegisterNavigationTypes();
    engine::GameObject obj("x");
    std::string error;
    // Runs the registered builder for the "type" in `props` on the one shared object. The error is
    // emptied first so that no text carries over between calls, and a missing builder gives false
    // instead of a call through null.
    auto build = [&](const json& props) {
        error.clear();
        const auto* b = engine::ComponentTypes::Find(props.at("type").get<std::string>());
        EXPECT_NE(b, nullptr);
        return b && (*b)(obj, props, error);
    };
    ASSERT_TRUE(build({{"type", "NavMeshAgent"},
                       {"speed", 2.5},
                       {"radius", 0.26},
                       {"avoidancePriority", 10},
                       {"obstacleAvoidanceType", "low"},
                       {"autoBraking", false},
                       {"updatePosition", false},
                       {"enabled", false}}))
        << error;
    auto* agent = obj.GetComponent<engine::NavMeshAgent>();
    EXPECT_EQ(agent->speed(), 2.5f);
    // The JSON holds 0.26 as a double; exact equality holds because narrowing it to float gives
    // the same value as the literal 0.26f.
    EXPECT_EQ(agent->radius(), 0.26f);
    EXPECT_EQ(agent->avoidancePriority(), 10);
    EXPECT_EQ(agent->obstacleAvoidanceType(), engine::ObstacleAvoidanceType::LowQuality);
    EXPECT_FALSE(agent->autoBraking());
    EXPECT_FALSE(agent->updatePosition());
    EXPECT_FALSE(agent->enabled());

    ASSERT_TRUE(
        build({{"type", "NavMeshObstacle"}, {"shape", "cylinder"}, {"radius", 0.4}, {"center", {0, 0.5}}}))
        << error;
    auto* obstacle = obj.GetComponent<engine::NavMeshObstacle>();
    EXPECT_EQ(obstacle->shape(), engine::NavMeshObstacleShape::Cylinder);
    EXPECT_EQ(obstacle->center(), (engine::Vec2{0, 0.5f}));

    // The JSON library turns a braced list into an object only when each element is a pair that
    // starts with a string, so these number pairs stay an array of three corners.
    ASSERT_TRUE(build({{"type", "NavArea"}, {"walkable", false}, {"points", {{0, 0}, {1, 0}, {0, 1}}}}))
        << error;
    EXPECT_EQ(obj.GetComponent<engine::NavArea>()->points.size(), 3u);

    struct Bad {
        json props;
        const char* message;
    };
    // Each entry has one fault, and `message` is the part of the error that names it. A misspelt
    // property such as "sped" must be refused, not skipped, and 64.5 must not be rounded to a
    // whole tile size.
    for (const Bad& b :
         {Bad{{{"type", "NavArea"}, {"size", "big"}}, "\"size\" must be [x, y]"},
          Bad{{{"type", "NavArea"}, {"points", {{0, 0}, {1, 1}}}}, "at least three corners"},
          Bad{{{"type", "NavMeshAgent"}, {"sped", 3}}, "unknown property \"sped\""},
          Bad{{{"type", "NavMeshAgent"}, {"obstacleAvoidanceType", "best"}}, "\"obstacleAvoidanceType\""},
          Bad{{{"type", "NavMeshObstacle"}, {"shape", "capsule"}}, "\"shape\" must be one of"},
          Bad{{{"type", "NavSurface"}, {"tileSize", 64.5}}, "\"tileSize\" must be a whole number"}}) {
        EXPECT_FALSE(build(b.props)) << b.props.dump();
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

}  // namespace
