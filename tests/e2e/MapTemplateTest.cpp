#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshPath.h"
#include "support/TestGame.h"

namespace {

// The fixture map as the game loads it: through the template files, its navigation built
// from the loaded objects, a complete path from the spawn point to the base.
TEST(MapTemplate, TheFixtureMapLoadsAndItsSpawnReachesTheBase) {
    qmtest::TestGame game;
    engine::GameObject* map = engine::Instantiate("new/map/mobile_fixture/1", nullptr, {0, 0, 0});
    ASSERT_NE(map, nullptr);
    for (const char* child :
         {"tombs", "nav", "nav/field", "nav/col_nav", "limit", "outside", "pos_base", "decoration"})
        EXPECT_NE(engine::Find(*map, child), nullptr) << child;
    engine::GameObject* tombs = engine::Find(*map, "tombs");
    ASSERT_TRUE(tombs && tombs->childCount() > 0);
    auto data = engine::NavMeshData::Load("new/map/mobile_fixture/nav/1");
    ASSERT_NE(data, nullptr);
    auto instance = engine::NavMesh::AddNavMeshData(data);
    engine::NavMeshPath path;
    engine::Vec2 spawn = tombs->child(0).position().xy();
    engine::Vec2 base = engine::Find(*map, "pos_base")->position().xy();
    engine::NavMesh::CalculatePath(spawn, base, path);
    EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete);
    engine::NavMesh::RemoveNavMeshData(instance);
}

}  // namespace
