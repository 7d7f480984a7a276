#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "NavFixture.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTypes.h"

namespace {

using engine::Vec2;

constexpr int kAgents = 200;
constexpr int kSteps = 3000;

// Two hundred agents from random points of the corridor (drawn from the game's random source
// with the given seed), half of them bound for the base and half for the spawn point, so that
// they meet head on; answers a hash of every agent's position after `steps` fixed steps.
uint64_t RunCrowd(uint64_t seed, long stepCount) {
    engine::RuntimeOptions options;
    options.seed = seed;
    engine::Runtime runtime(std::move(options));
    engine::RegisterNavigationTypes();
    engine::Templates::Register(
        navtest::kMapPath,
        navtest::ReadTemplate(std::string(QM_ASSETS_DIR) + "/templates/" + navtest::kMapPath + ".json"));
    auto instance = engine::NavMesh::AddNavMeshData(engine::NavMeshData::Load(navtest::kNavPath));
    EXPECT_TRUE(instance.valid());
    long steps = 0;
    runtime.AddHook(engine::FramePhase::FixedStep, [&] { ++steps; });

    auto& rng = engine::Random::Game();
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto& obj = engine::CreateObject("enemy");
        obj.SetLocalScale({10, 10, 10});
        obj.SetPosition({rng.Range(-150.0f, 150.0f), rng.Range(-3.5f, 3.5f), 0});
        auto& agent = obj.AddComponent<engine::NavMeshAgent>();
        agent.SetRadius(0.1f);
        agent.SetSpeed(rng.Range(3.0f, 7.0f));
        agent.SetAcceleration(1000);
        agent.SetAutoBraking(false);
        agent.SetUpdatePosition(false);
        agent.SetUpdateRotation(false);
        agent.SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::LowQuality);
        EXPECT_TRUE(agent.SetDestination(i % 2 ? Vec2{140, 0} : Vec2{-140, 0}));
        agents.push_back(&agent);
    }
    while (steps < stepCount) runtime.Frame();

    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the positions' bits
    for (auto* a : agents) {
        const Vec2 p = a->nextPosition();
        for (float f : {p.x, p.y}) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            for (int b = 0; b < 4; ++b) {
                hash ^= (bits >> (8 * b)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

TEST(NavDeterminism, SameSeedMovesTwoHundredAgentsIdentically) {
    const uint64_t first = RunCrowd(77, kSteps);
    const uint64_t second = RunCrowd(77, kSteps);
    EXPECT_EQ(first, second);
    // The hash does tell runs apart.
    EXPECT_NE(RunCrowd(78, 100), RunCrowd(77, 100));
}

}  // namespace
