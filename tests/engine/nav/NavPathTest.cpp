#include <gtest/gtest.h>

#include <functional>

#include "NavFixture.h"
#include "engine/Scene.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"

namespace {

using engine::NavMeshPathStatus;
using engine::Vec2;
using engine::NavMesh::CalculatePath;

class NavPath : public navtest::MapTest {
  protected:
    // A placed unit standing on the middle cell: scale 10 like every unit, a 1 × 1 box.
    engine::NavMeshObstacle& PlaceBlocker() {
        auto& unit = engine::CreateObject("unit");
        unit.SetLocalScale({10, 10, 10});
        unit.SetPosition({blockCell.x, blockCell.y, 0});
        auto& obstacle = unit.CreateChild("col_obstacle").AddComponent<engine::NavMeshObstacle>();
        obstacle.SetSize({1, 1});
        return obstacle;
    }
    NavMeshPathStatus StatusToBase() {
        engine::NavMeshPath path;
        CalculatePath(spawn, base, path);
        return path.status();
    }
};

TEST_F(NavPath, PathFromSpawnToBaseIsComplete) {
    engine::NavMeshPath path;
    ASSERT_TRUE(CalculatePath(spawn, base, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners().size(), 2u);
    EXPECT_NEAR(Vec2::Distance(path.corners().front(), spawn), 0, 0.01f);
    EXPECT_NEAR(Vec2::Distance(path.corners().back(), base), 0, 0.01f);
}

TEST_F(NavPath, ObstacleAcrossTheCorridorMakesThePathPartialInTheSameFrame) {
    runtime.RunFrames(2);
    PlaceBlocker();
    // No frame has run since the obstacle was placed.
    engine::NavMeshPath path;
    ASSERT_TRUE(CalculatePath(spawn, base, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    // It ends in front of the obstacle, kept clear of it by the agent radius.
    const Vec2 end = path.corners().back();
    EXPECT_LT(end.x, blockCell.x - 5.5f);
    EXPECT_GT(end.x, blockCell.x - 8.0f);
}

struct Removal {
    const char* name;
    void (*remove)(engine::NavMeshObstacle&);
    int framesBeforeEffect;  // 0: seen by the next query in the same frame
};

class NavObstacleRemoval : public NavPath, public ::testing::WithParamInterface<Removal> {};

TEST_P(NavObstacleRemoval, MakesThePathCompleteAgain) {
    auto& obstacle = PlaceBlocker();
    ASSERT_EQ(StatusToBase(), NavMeshPathStatus::PathPartial);
    GetParam().remove(obstacle);
    if (GetParam().framesBeforeEffect > 0) {
        EXPECT_EQ(StatusToBase(), NavMeshPathStatus::PathPartial) << "the change is not due yet";
        runtime.RunFrames(GetParam().framesBeforeEffect);
    }
    EXPECT_EQ(StatusToBase(), NavMeshPathStatus::PathComplete);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NavObstacleRemoval,
    ::testing::Values(
        Removal{"ComponentDisabled", [](engine::NavMeshObstacle& o) { o.SetEnabled(false); }, 0},
        Removal{"ObjectDeactivated",
                [](engine::NavMeshObstacle& o) { o.gameObject().parent()->SetActive(false); }, 0},
        Removal{"Shrunk",
                [](engine::NavMeshObstacle& o) {
                    o.SetSize({0.1f, 0.1f});
                },
                0},
        // Destroy takes effect at the end of the frame.
        Removal{"ObjectDestroyed",
                [](engine::NavMeshObstacle& o) { engine::Destroy(*o.gameObject().parent()); }, 1},
        // A moved obstacle carves at its new place from the next fixed step.
        Removal{"MovedOutOfTheCorridor",
                [](engine::NavMeshObstacle& o) {
                    o.gameObject().parent()->SetPosition({0, 40, 0});
                },
                2}),
    [](const auto& c) { return std::string(c.param.name); });

// The carve follows each move of the obstacle or of anything above it, however many frames
// it stood still in between.
TEST_F(NavPath, AnObstacleFollowsEveryMoveOfItselfAndItsAncestors) {
    auto& holder = engine::CreateObject("holder");
    auto& obstacle = PlaceBlocker();
    engine::GameObject& unit = *obstacle.gameObject().parent();
    unit.SetParent(holder, true);
    const engine::Vec3 at{blockCell.x, blockCell.y, 0};
    struct Step {
        const char* what;
        std::function<void()> act;
        NavMeshPathStatus want;
    } steps[] = {
        {"stood still", [] {}, NavMeshPathStatus::PathPartial},
        {"the unit moved away", [&] { unit.SetLocalPosition(at + engine::Vec3{0, 40, 0}); },
         NavMeshPathStatus::PathComplete},
        {"stood still away", [] {}, NavMeshPathStatus::PathComplete},
        {"the holder brought it back", [&] { holder.SetLocalPosition({0, -40, 0}); },
         NavMeshPathStatus::PathPartial},
        {"stood still back", [] {}, NavMeshPathStatus::PathPartial},
        {"the holder shrank", [&] { holder.SetLocalScale({0.01f, 0.01f, 1}); }, NavMeshPathStatus::PathComplete},
        {"the holder grew again", [&] { holder.SetLocalScale({1, 1, 1}); }, NavMeshPathStatus::PathPartial},
    };
    for (const Step& step : steps) {
        step.act();
        runtime.RunFrames(3);
        EXPECT_EQ(StatusToBase(), step.want) << step.what;
    }
}

TEST_F(NavPath, RotatedBoxCarvesAlongItsTurn) {
    // A thin box 20 long turned 45° counter-clockwise: it covers the diagonal through
    // (3, 3), not the mirrored one through (3, -3).
    auto& obj = engine::CreateObject("diagonal");
    obj.SetRotation(45);
    auto& obstacle = obj.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetSize({20, 0.5f});
    engine::NavMeshHit hit;
    EXPECT_FALSE(engine::NavMesh::SamplePosition({3, 3}, hit, 0.2f));
    EXPECT_TRUE(engine::NavMesh::SamplePosition({3, -3}, hit, 0.2f));
}

TEST_F(NavPath, CarvedBoxKeepsTheAgentRadiusClear) {
    auto& obj = engine::CreateObject("crate");
    obj.SetPosition({50, 0, 0});
    obj.AddComponent<engine::NavMeshObstacle>().SetSize({4, 4});
    engine::NavMeshHit hit;
    // Half size 2 plus the agent radius 1: the nearest walkable point is 3 away.
    ASSERT_TRUE(engine::NavMesh::SamplePosition({50, 0}, hit, 4.5f));
    EXPECT_NEAR(hit.distance, 3.0f, 0.3f);
    // The corridor is 8 wide after erosion, so a 6-wide hole still leaves a way round.
    EXPECT_EQ(StatusToBase(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavPath, CylinderCarves) {
    auto& obj = engine::CreateObject("post");
    obj.SetPosition({50, 0, 0});
    auto& obstacle = obj.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetShape(engine::NavMeshObstacleShape::Cylinder);
    obstacle.SetRadius(2);
    EXPECT_EQ(StatusToBase(), NavMeshPathStatus::PathComplete);
    obstacle.SetRadius(3.5f);  // 4.5 with the agent radius: wider than the corridor's band
    EXPECT_EQ(StatusToBase(), NavMeshPathStatus::PathPartial);
}

struct SampleCase {
    const char* name;
    Vec2 point;
    float maxDistance;
    bool found;
    Vec2 expected;
};

class NavSample : public navtest::MapTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(NavSample, NearestMeshPointWithinTheDistance) {
    const SampleCase& c = GetParam();
    engine::NavMeshHit hit;
    ASSERT_EQ(engine::NavMesh::SamplePosition(c.point, hit, c.maxDistance), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) return;
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.3f);
    EXPECT_NEAR(hit.distance, Vec2::Distance(c.point, hit.position), 1e-3f);
}

// The corridor's walkable band is y in [-4, 4] (walls at ±5, less the agent radius).
INSTANTIATE_TEST_SUITE_P(Points, NavSample,
                         ::testing::Values(SampleCase{"FarOffNotWithin1", {0, 25}, 1, false, {}},
                                           SampleCase{"FarOffWithin30", {0, 25}, 30, true, {0, 4}},
                                           SampleCase{"OnTheMesh", {20, 1}, 1, true, {20, 1}},
                                           SampleCase{"NextToTheEdge", {0, 4.8f}, 1, true, {0, 4}},
                                           SampleCase{"BeyondTheMapEnd", {400, 0}, 30, false, {}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(NavPath, TwoMeshesAnswerForTheirOwnGround) {
    // A second, separate patch of ground north of the corridor, with a post already standing
    // on it before its mesh is added.
    auto& post = engine::CreateObject("post");
    post.SetPosition({0, 100, 0});
    auto& obstacle = post.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetShape(engine::NavMeshObstacleShape::Cylinder);
    obstacle.SetRadius(2);
    engine::GameObject patch("nav");
    auto& ground = patch.CreateChild("field").AddComponent<engine::NavArea>();
    ground.size = {40, 40};
    patch.child(0).SetLocalPosition({0, 100, 0});
    auto second = engine::NavMesh::AddNavMeshData(engine::NavMeshData::Build(patch, "patch"));
    ASSERT_TRUE(second.valid());

    engine::NavMeshHit hit;
    EXPECT_FALSE(engine::NavMesh::SamplePosition({0, 100}, hit, 0.5f)) << "the post carves the new mesh";
    EXPECT_TRUE(engine::NavMesh::SamplePosition({10, 110}, hit, 0.1f));
    engine::NavMeshPath path;
    EXPECT_TRUE(CalculatePath({-10, 90}, {10, 110}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(CalculatePath(spawn, {10, 110}, path)) << "no path leads from one mesh to the other";
    auto& agent = MakeAgent({10, 90});
    EXPECT_TRUE(agent.SetDestination({10, 110}));

    engine::NavMesh::RemoveNavMeshData(second);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(engine::NavMesh::SamplePosition({10, 110}, hit, 0.1f));
    EXPECT_EQ(StatusToBase(), NavMeshPathStatus::PathComplete) << "the corridor's mesh is untouched";
}

TEST_F(NavPath, RemovedDataAnswersNothing) {
    engine::NavMesh::RemoveNavMeshData(instance);
    EXPECT_FALSE(instance.valid());
    engine::NavMeshPath path;
    EXPECT_FALSE(CalculatePath(spawn, base, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
    engine::NavMeshHit hit;
    EXPECT_FALSE(engine::NavMesh::SamplePosition(spawn, hit, 30));
}

}  // namespace
