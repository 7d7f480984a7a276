/*
 * Walks agents over a loaded nav mesh and checks where they are after a known number of fixed
 * steps. The MapTest fixture supplies the map, its named points and the stepping; at 0.02 s a step
 * and 5 units a second, an agent covers 0.1 units per step, and the step limits and tolerances
 * below follow from that. A test typically makes an agent, gives it a destination or path, runs
 * steps, then reads the position, path status or velocity. Changes such as warping, carving,
 * disabling and removing the mesh data are made between steps, and several must show before
 * another step runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"
#include "engine/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace {

using engine::NavMeshPathStatus;
using engine::Vec2;

// Follows its agent at the fixed step, as the game's enemies do with position updates off.
class Follower : public engine::Component {
  public:
    explicit Follower(engine::NavMeshAgent& a) : agent(&a) {}
    void FixedUpdate() override {
        Vec2 p = agent->nextPosition();
        gameObject().SetPosition({p.x, p.y, 0});
    }
    // Not owned. The agent must outlive this component; the warp test puts both on the same
    // object.
    engine::NavMeshAgent* agent;
};

class NavAgent : public navtest::MapTest {
  protected:
    // The tolerance is half of one 0.1 unit step, so an agent that is a full step short does not
    // count as arrived.
    bool AtBase(const engine::NavMeshAgent& a) { return Vec2::Distance(a.nextPosition(), base) < 0.05f; }
    // The obstacle's size of 1 is multiplied by the object's scale of 10, so it covers 5 units on
    // either side of blockCell. The tests that use it rely on this being wide enough to cut the
    // route to the base.
    engine::NavMeshObstacle& PlaceBlocker() {
        auto& unit = engine::CreateObject("unit");
        unit.SetLocalScale({10, 10, 10});
        unit.SetPosition({blockCell.x, blockCell.y, 0});
        auto& obstacle = unit.AddComponent<engine::NavMeshObstacle>();
        obstacle.SetSize({1, 1});
        return obstacle;
    }
};

TEST_F(NavAgent, ReachesTheBaseAndStopsWhenTold) {
    auto& agent = MakeAgent(spawn);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(base));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);

    RunSteps(500);  // 10 s at 5 units a second
    EXPECT_NEAR(agent.nextPosition().x, spawn.x + 50, 1.0f);
    agent.SetStopped(true);
    // Two steps let the stop take effect before the position is sampled, because the comparison
    // after the next 100 steps is exact.
    RunSteps(2);
    const Vec2 held = agent.nextPosition();
    RunSteps(100);
    EXPECT_EQ(agent.nextPosition(), held);
    EXPECT_TRUE(agent.hasPath()) << "a stopped agent keeps its path";

    agent.SetStopped(false);
    // 3000 steps are 60 s, enough for 300 units at full speed. This is an upper limit; StepUntil
    // ends as soon as the agent arrives.
    ASSERT_TRUE(StepUntil([&] { return AtBase(agent); }, 3000));
    // Position updates are on: the object stands where the agent is.
    EXPECT_NEAR(Vec2::Distance(agent.gameObject().position().xy(), agent.nextPosition()), 0, 1e-4f);
    RunSteps(50);
    EXPECT_TRUE(AtBase(agent)) << "it stays at the end of its path";
    EXPECT_EQ(agent.velocity(), Vec2{});
}

TEST_F(NavAgent, WarpedAgentContinuesFromItsNewPoint) {
    auto& agent = MakeAgent(spawn);
    // With position updates off the agent no longer moves its object, so the Follower has to copy
    // the position across.
    agent.SetUpdatePosition(false);
    auto& obj = agent.gameObject();
    obj.AddComponent<Follower>(agent);
    ASSERT_TRUE(agent.SetDestination(base));
    RunSteps(100);
    // Two seconds of walking cover at most 10 units. Having passed 5 shows that the agent was
    // under way, so the warp interrupts a real walk.
    ASSERT_GT(agent.nextPosition().x, spawn.x + 5);

    const Vec2 to{60, 2};
    ASSERT_TRUE(agent.Warp(to));
    EXPECT_EQ(agent.nextPosition(), to);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.destination(), base);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);

    RunSteps(1);
    const Vec2 first = agent.nextPosition();
    EXPECT_GT(first.x, to.x);
    EXPECT_NEAR(Vec2::Distance(first, to), 5 * 0.02f, 0.01f) << "one step of walking from the warp point";
    RunSteps(1);
    // The object follows at its own fixed step, one step behind the agent.
    EXPECT_EQ(obj.position().xy(), first);

    // 80 units to go at 5 a second; from the spawn point it would take more than 2,800 steps.
    EXPECT_TRUE(StepUntil([&] { return AtBase(agent); }, 900));
}

TEST_F(NavAgent, WarpFarOffTheMeshFails) {
    auto& agent = MakeAgent(spawn);
    const Vec2 before = agent.nextPosition();
    // A refused warp must change nothing: the agent keeps its old position and its place on the
    // mesh.
    EXPECT_FALSE(agent.Warp({0, 40}));
    EXPECT_EQ(agent.nextPosition(), before);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavAgent, CarvingReplansAWalkingAgentToAPartialPath) {
    auto& agent = MakeAgent(spawn);
    ASSERT_TRUE(agent.SetDestination(base));
    RunSteps(50);
    PlaceBlocker();
    // One step is enough for the carved hole to reach the agent's path, with no new call to
    // SetDestination.
    RunSteps(1);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    // It walks up to the obstacle and waits there.
    RunSteps(3000);
    // The obstacle's near side lies 5 units before blockCell. The agent's centre must stop more
    // than half a unit short of that side, but less than 3 units from it.
    EXPECT_LT(agent.nextPosition().x, blockCell.x - 5.5f);
    EXPECT_GT(agent.nextPosition().x, blockCell.x - 8.0f);
    EXPECT_EQ(agent.velocity(), Vec2{});
}

TEST_F(NavAgent, DestinationBehindAnObstacleIsPartialAtOnce) {
    auto& agent = MakeAgent(spawn);
    auto& obstacle = PlaceBlocker();
    // No step runs between placing the obstacle and planning, so SetDestination itself must
    // already take the hole into account. The same holds below, once the obstacle is disabled.
    ASSERT_TRUE(agent.SetDestination(base));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    obstacle.SetEnabled(false);
    ASSERT_TRUE(agent.SetDestination(base));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavAgent, FollowsAGivenPathFromWhereItStands) {
    auto& agent = MakeAgent(spawn + Vec2{30, 0});
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(spawn, base, path));  // planned from elsewhere
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(agent.destination(), base);
    RunSteps(1);
    EXPECT_GT(agent.nextPosition().x, spawn.x + 30) << "it does not walk back to the path's start";
    // The walk from the spawn point takes more than 2,800 steps. Starting 30 units further on
    // saves 300 of them, so 2600 leaves little room for a detour back.
    EXPECT_TRUE(StepUntil([&] { return AtBase(agent); }, 2600));

    // A path that was never calculated is refused.
    engine::NavMeshPath none;
    EXPECT_FALSE(agent.SetPath(none));
}

TEST_F(NavAgent, ResetPathStopsWhereItIs) {
    auto& agent = MakeAgent(spawn);
    ASSERT_TRUE(agent.SetDestination(base));
    RunSteps(100);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    // An agent without a path also reports PathComplete, so the status alone does not tell whether
    // there is a path; hasPath does.
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    RunSteps(2);
    const Vec2 held = agent.nextPosition();
    RunSteps(50);
    EXPECT_EQ(agent.nextPosition(), held);
}

TEST_F(NavAgent, LeavesTheMeshWhenDisabledOrTheDataGoes) {
    auto& agent = MakeAgent(spawn);
    ASSERT_TRUE(agent.SetDestination(base));
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(base));
    // The object is moved while the agent is off the mesh, so enabling it must read the object's
    // position afresh and not return to the spawn point.
    agent.gameObject().SetPosition({20, 0, 0});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_EQ(agent.nextPosition(), (Vec2{20, 0})) << "it joins under its object";
    EXPECT_FALSE(agent.hasPath()) << "and has forgotten its path";

    engine::NavMesh::RemoveNavMeshData(instance);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(base));
    RunSteps(5);
    // The new handle replaces the removed one in the fixture. The agent rejoins as soon as the
    // data is added, without being enabled again and before a step runs, but needs a new
    // destination.
    instance = engine::NavMesh::AddNavMeshData(engine::NavMeshData::Load(navtest::kNavPath));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(base));
}

// A lower number means a more important agent: with 0 against 99 the first holds its ground and
// the second is pushed away. Equal numbers make both give way.
struct PriorityCase {
    const char* name;
    int first, second;
    bool firstMoves, secondMoves;
};

class NavPriority : public NavAgent, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(NavPriority, TheLessImportantAgentMakesRoom) {
    auto& a = MakeAgent({20, 0}, "a");
    auto& b = MakeAgent({20.5f, 0}, "b");  // overlapping: radius 1 each
    a.SetAvoidancePriority(GetParam().first);
    b.SetAvoidancePriority(GetParam().second);
    RunSteps(20);
    // The comparison is exact, so an agent that should stay put may not drift at all. The pair
    // starts 0.5 units apart and must be more than 1.5 apart after 0.4 s.
    EXPECT_EQ(a.nextPosition() != Vec2(20, 0), GetParam().firstMoves);
    EXPECT_EQ(b.nextPosition() != Vec2(20.5f, 0), GetParam().secondMoves);
    EXPECT_GT(Vec2::Distance(a.nextPosition(), b.nextPosition()), 1.5f);
}

// The name field becomes the end of the test's name, where GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, NavPriority,
                         ::testing::Values(PriorityCase{"FirstMoreImportant", 0, 99, false, true},
                                           PriorityCase{"SecondMoreImportant", 70, 30, true, false},
                                           PriorityCase{"Equal", 50, 50, true, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(NavAgent, AutoBrakingSlowsDownBeforeTheEnd) {
    for (bool braking : {true, false}) {
        auto& agent = MakeAgent(spawn, braking ? "braking" : "not braking");
        agent.SetAcceleration(8);
        agent.SetAutoBraking(braking);
        const Vec2 goal = spawn + Vec2{20, 0};
        ASSERT_TRUE(agent.SetDestination(goal));
        // Speed is sampled with about 0.6 units left. Braking at 8 units/s² allows √(2 × 8 × 0.6)
        // ≈ 3.1 units/s there, which is under the 3.5 limit, while an unbraked agent still moves
        // at 5.
        ASSERT_TRUE(StepUntil([&] { return Vec2::Distance(agent.nextPosition(), goal) < 0.6f; }, 1000));
        const float speed = agent.velocity().Length();
        if (braking)
            EXPECT_LT(speed, 3.5f) << "braking at 8 units/s² from 5 units/s starts 1.6 units before the end";
        else
            EXPECT_NEAR(speed, 5.0f, 0.01f);
        EXPECT_TRUE(StepUntil([&] { return Vec2::Distance(agent.nextPosition(), goal) < 0.01f; }, 200))
            << braking;
        RunSteps(100);
        EXPECT_LT(Vec2::Distance(agent.nextPosition(), goal), 0.05f) << "it stops at the end either way";
        // The first agent is standing on the goal. It is removed, and a frame run, before the
        // second walks there, or avoidance between the two would disturb the result.
        engine::Destroy(agent.gameObject());
        runtime.Frame();
    }
}

TEST_F(NavAgent, UpdateRotationTurnsTowardsTheHeadingAtAngularSpeed) {
    auto& agent = MakeAgent(spawn);
    agent.SetUpdateRotation(true);
    agent.SetAngularSpeed(90);
    agent.gameObject().SetRotation(90);  // facing +y; the base lies along +x
    ASSERT_TRUE(agent.SetDestination(base));
    RunSteps(25);  // half a second
    EXPECT_NEAR(agent.gameObject().rotation(), 45, 2.0f);
    // Another second would allow 90 degrees of turning with only about 45 left, so the rotation
    // must stop at the heading and not swing past it.
    RunSteps(50);
    EXPECT_NEAR(agent.gameObject().rotation(), 0, 0.5f);
}

}  // namespace
