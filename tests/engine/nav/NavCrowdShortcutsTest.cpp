#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "support/NavAreas.h"

// The crowd's step takes shortcuts (a neighbour search that passes over far cells, pushes
// worked out once for all their iterations, the straight path after its first corner kept
// between steps, a move that stays on a flat polygon done without the corridor's search, ...)
// that must move every agent exactly as the plain routes do. Each case runs a crowd twice from
// the same start, once plainly and once with the shortcuts, and compares every agent's
// position, velocity and neighbours bit for bit after every step.
namespace {

using engine::Vec2;

using testsupport::AddArea;

// A 64 × 48 field with a wall across most of it and a few pillars, so that crowds squeeze
// through a gap and bend round corners.
std::shared_ptr<const engine::NavMeshData> Field() {
    engine::GameObject nav("nav");
    nav.AddComponent<engine::NavSurface>();
    AddArea(nav, {32, 24}, {64, 48}, true);
    AddArea(nav, {26, 24}, {44, 2}, false);
    AddArea(nav, {50, 12}, {2, 2}, false);
    AddArea(nav, {14, 36}, {3, 1.5f}, false);
    AddArea(nav, {40, 38}, {1.2f, 2.6f}, false);
    return engine::NavMeshData::Build(nav, "field");
}

// Where the agents start: at random; on four points, many on exactly the same spot; or on a
// grid one unit apart, where many neighbours lie at exactly the same distance.
enum class Start { Scattered, Stacked, Lattice };

struct Case {
    const char* name;
    int avoidanceInterval;
    Start start;
    // Called before each frame with the frame's number, the agents and the game's random
    // source; what a player's actions would do to the crowd.
    std::function<void(int, std::vector<engine::NavMeshAgent*>&, engine::Random&)> during;
};

void Blockers(int frame, std::vector<engine::NavMeshAgent*>&, engine::Random& rng) {
    static std::vector<engine::GameObject*> placed;
    if (frame == 0) placed.clear();
    if (frame == 40 || frame == 90) {
        for (int k = 0; k < 3; ++k) {
            auto& obj = engine::CreateObject("blocker");
            obj.SetPosition({rng.Range(20.0f, 56.0f), rng.Range(6.0f, 42.0f), 0});
            obj.AddComponent<engine::NavMeshObstacle>().SetSize(
                {rng.Range(1.0f, 5.0f), rng.Range(1.0f, 5.0f)});
            placed.push_back(&obj);
        }
    }
    if (frame == 150) {
        for (auto* obj : placed) engine::Destroy(*obj);
        placed.clear();
    }
}

void Retargets(int frame, std::vector<engine::NavMeshAgent*>& agents, engine::Random& rng) {
    if (frame != 50 && frame != 120) return;
    for (size_t k = frame == 50 ? 0 : 1; k < agents.size(); k += 3)
        agents[k]->SetDestination({rng.Range(2.0f, 62.0f), rng.Range(2.0f, 46.0f)});
}

void Teleports(int frame, std::vector<engine::NavMeshAgent*>& agents, engine::Random& rng) {
    if (frame % 30 != 10) return;
    for (size_t k = static_cast<size_t>(frame) % 4; k < agents.size(); k += 5)
        agents[k]->Warp({rng.Range(2.0f, 62.0f), rng.Range(2.0f, 46.0f)});
}

void StopsAndGoes(int frame, std::vector<engine::NavMeshAgent*>& agents, engine::Random&) {
    for (size_t k = 0; k < agents.size(); k += 4) agents[k]->SetStopped(frame >= 30 && frame < 100);
}

// Every agent's position and velocity (their bits), and the neighbours it keeps away from,
// after every step of one run.
std::vector<uint32_t> Trace(const Case& c, bool plain) {
    engine::RuntimeOptions options;
    options.seed = 9;
    engine::Runtime runtime(std::move(options));
    engine::RegisterNavigationTypes();
    engine::NavMesh::SetAvoidanceInterval(c.avoidanceInterval);
    auto handle = engine::NavMesh::AddNavMeshData(Field());
    EXPECT_TRUE(handle.valid());
    engine::detail::NavSystem::Get().Instance(handle.id)->crowd().SetPlain(plain);

    auto& rng = engine::Random::Game();
    const Vec2 spots[4] = {{4, 4}, {4.5f, 4}, {60, 44}, {8, 40}};
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        auto& obj = engine::CreateObject("agent");
        const Vec2 at = c.start == Start::Stacked ? spots[i % 4]
                        : c.start == Start::Lattice
                            ? Vec2{static_cast<float>(18 + i % 15), static_cast<float>(28 + i / 15)}
                            : Vec2{rng.Range(2.0f, 62.0f), rng.Range(2.0f, 46.0f)};
        obj.SetPosition({at.x, at.y, 0});
        auto& agent = obj.AddComponent<engine::NavMeshAgent>();
        agent.SetRadius(i % 5 == 0 ? 0.6f : 0.4f);
        agent.SetSpeed(rng.Range(3.0f, 7.0f));
        agent.SetAvoidancePriority(i % 3 == 0 ? 40 : 50);
        agent.SetObstacleAvoidanceType(i % 2 ? engine::ObstacleAvoidanceType::LowQuality
                                             : engine::ObstacleAvoidanceType::HighQuality);
        agent.SetDestination(i % 2 ? Vec2{60, 44} : Vec2{4, 4});
        agents.push_back(&agent);
    }
    std::vector<uint32_t> trace;
    for (int frame = 0; frame < 200; ++frame) {
        if (c.during) c.during(frame, agents, rng);
        runtime.Frame();
        for (auto* agent : agents) {
            const engine::detail::CrowdAgent* a = engine::detail::NavSystem::Get().CrowdAgentOf(*agent);
            if (!a) continue;
            for (float f : {a->pos[0], a->pos[2], a->vel[0], a->vel[2]}) {
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                trace.push_back(bits);
            }
            trace.push_back(static_cast<uint32_t>(a->nneis));
            trace.insert(trace.end(), a->neis, a->neis + a->nneis);
        }
    }
    return trace;
}

TEST(NavCrowdShortcuts, MoveEveryAgentAsThePlainStepDoes) {
    const Case cases[] = {
        {"scattered", 4, Start::Scattered, nullptr},
        {"stacked on four spots", 4, Start::Stacked, nullptr},
        {"on a grid, sampled every step", 1, Start::Lattice, nullptr},
        {"on a grid", 4, Start::Lattice, nullptr},
        {"obstacles carved and removed", 4, Start::Scattered, Blockers},
        {"re-targeted", 4, Start::Stacked, Retargets},
        {"teleported", 2, Start::Scattered, Teleports},
        {"stopped and started", 4, Start::Stacked, StopsAndGoes},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> plain = Trace(c, true);
        const std::vector<uint32_t> quick = Trace(c, false);
        ASSERT_EQ(quick.size(), plain.size()) << c.name;
        ASSERT_GT(plain.size(), 100u * 200u) << c.name;
        size_t first = 0;
        while (first < plain.size() && plain[first] == quick[first]) ++first;
        EXPECT_EQ(first, plain.size()) << c.name << ": differs first at value " << first;
    }
}

}  // namespace
