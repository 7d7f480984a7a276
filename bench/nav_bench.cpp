// Navigation figures: a thousand agents walking a 128 × 128 lane map through the engine's
// agents and through a bare dtCrowd loop on the same mesh; building, adding and carving a
// battle-sized map. Run it on one core:
//   taskset -c 2 build/default/bench/nav_bench
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavCoords.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSurface.h"

namespace {

using engine::Vec2;

constexpr int kAgents = 1000;
constexpr float kStep = 0.02f;  // the fixed step
constexpr int kWarmUpSteps = 300;

// --- the lane map: 128 × 128, five lanes 20 wide between walls 7 thick, joined at
// alternate ends into one winding road from the bottom left to the top right. ---

constexpr float kLaneY[5] = {0, 27, 54, 81, 108};
const Vec2 kStart{10, 10}, kEnd{118, 118};

void AddArea(engine::GameObject& parent, Vec2 center, Vec2 size, bool walkable) {
    auto& obj = parent.CreateChild(walkable ? "field" : "notWalkable");
    obj.SetLocalPosition({center.x, center.y, 0});
    auto& area = obj.AddComponent<engine::NavArea>();
    area.size = size;
    area.walkable = walkable;
}

std::shared_ptr<const engine::NavMeshData> LaneMap() {
    engine::GameObject nav("nav");
    nav.AddComponent<engine::NavSurface>();
    AddArea(nav, {64, 64}, {128, 128}, true);
    for (int w = 0; w < 4; ++w) {
        const float y = kLaneY[w] + 20 + 3.5f;
        const bool gapRight = w % 2 == 0;
        AddArea(nav, {gapRight ? 54.0f : 74.0f, y}, {108, 7}, false);
    }
    return engine::NavMeshData::Build(nav, "lanes");
}

Vec2 RandomRoadPoint(engine::Random& rng) {
    const int lane = rng.Range(0, 5);
    return {rng.Range(2.0f, 126.0f), kLaneY[lane] + rng.Range(2.0f, 18.0f)};
}

Vec2 RandomStart(engine::Random& rng) {
    return {rng.Range(2.0f, 18.0f), rng.Range(2.0f, 18.0f)};
}

// How well the crowd flows: agents that reached the end per simulated minute, and how deep
// agents overlap on average (world units, over every pair closer than two radii).
struct Flow {
    long arrivals = 0;
    double Overlap(const std::vector<Vec2>& at) const {
        double depth = 0;
        long pairs = 0;
        for (size_t i = 0; i < at.size(); ++i)
            for (size_t j = i + 1; j < at.size(); ++j) {
                const float d = Vec2::Distance(at[i], at[j]);
                if (d >= 2.0f) continue;
                depth += 2.0f - d;
                ++pairs;
            }
        return pairs ? depth / static_cast<double>(pairs) : 0.0;
    }
    void Report(benchmark::State& state, const std::vector<Vec2>& at) const {
        const double minutes = static_cast<double>(state.iterations()) * kStep / 60.0;
        state.counters["arrivals_per_min"] = static_cast<double>(arrivals) / minutes;
        state.counters["overlap"] = Overlap(at);
    }
};

// --- bare dtCrowd ---

void BareDtCrowd(benchmark::State& state) {
    auto data = LaneMap();
    std::string error;
    auto inst = engine::detail::NavMeshInstance::Create(1, data, error);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kAgents, 1.0f, &inst->mesh());
    crowd->getEditableFilter(0)->setIncludeFlags(1);
    dtObstacleAvoidanceParams low{};
    low.velBias = 0.4f;
    low.weightDesVel = 2.0f;
    low.weightCurVel = 0.75f;
    low.weightSide = 0.75f;
    low.weightToi = 2.5f;
    low.horizTime = 2.5f;
    low.gridSize = 33;
    low.adaptiveDivs = 5;
    low.adaptiveRings = 2;
    low.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &low);

    engine::Random rng(7);
    dtCrowdAgentParams params{};
    params.radius = 1.0f;
    params.height = 2.0f;
    params.maxAcceleration = 1000.0f;
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;
    params.obstacleAvoidanceType = 0;
    float end[3], endPt[3];
    engine::detail::ToNav(kEnd, end);
    dtPolyRef endRef = 0;
    const float ext[3] = {5, 2, 5};
    inst->query().findNearestPoly(end, ext, crowd->getFilter(0), &endRef, endPt);
    auto add = [&](Vec2 at) {
        float p[3];
        engine::detail::ToNav(at, p);
        params.maxSpeed = rng.Range(3.0f, 7.0f);
        const int idx = crowd->addAgent(p, &params);
        crowd->requestMoveTarget(idx, endRef, endPt);
    };
    for (int i = 0; i < kAgents; ++i) add(RandomRoadPoint(rng));
    Flow flow;
    auto step = [&] {
        crowd->update(kStep, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            if (!a->active || dtVdist2D(a->npos, endPt) > 5) continue;
            crowd->removeAgent(i);
            add(RandomStart(rng));
            ++flow.arrivals;
        }
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    flow.arrivals = 0;
    for (auto _ : state) step();
    std::vector<Vec2> at;
    for (int i = 0; i < kAgents; ++i) at.push_back(engine::detail::FromNav(crowd->getAgent(i)->npos));
    flow.Report(state, at);
    dtFreeCrowd(crowd);
}

// --- the engine's agents: objects that follow their agent at the fixed step, as the
// game's enemies do, and start again at the road's start when they reach its end ---

class LaneWalker : public engine::Component {
  public:
    LaneWalker(engine::NavMeshAgent& a, engine::Random& r, Flow& f) : agent(&a), rng(&r), flow(&f) {}
    void FixedUpdate() override {
        const Vec2 p = agent->nextPosition();
        gameObject().SetPosition({p.x, p.y, 0});
        if (Vec2::Distance(p, kEnd) > 5) return;
        agent->Warp(RandomStart(*rng));
        agent->SetDestination(kEnd);
        ++flow->arrivals;
    }
    engine::NavMeshAgent* agent;
    engine::Random* rng;
    Flow* flow;
};

void EngineAgents(benchmark::State& state) {
    engine::SetLogEcho(false);
    engine::Runtime runtime;
    runtime.SetTargetFrameRate(50);  // one fixed step in every frame
    engine::NavMesh::SetAvoidanceInterval(static_cast<int>(state.range(0)));
    auto instance = engine::NavMesh::AddNavMeshData(LaneMap());
    engine::Random rng(7);
    Flow flow;
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto& obj = engine::CreateObject("enemy");
        obj.SetLocalScale({10, 10, 10});
        const Vec2 at = RandomRoadPoint(rng);
        obj.SetPosition({at.x, at.y, 0});
        auto& agent = obj.AddComponent<engine::NavMeshAgent>();
        agent.SetUpdatePosition(false);
        agent.SetUpdateRotation(false);
        agent.SetAutoBraking(false);
        agent.SetRadius(0.1f);
        agent.SetAngularSpeed(0.1f);
        agent.SetAcceleration(1000);
        agent.SetAvoidancePriority(50);
        agent.SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::LowQuality);
        agent.SetSpeed(rng.Range(3.0f, 7.0f));
        agent.SetDestination(kEnd);
        obj.AddComponent<LaneWalker>(agent, rng, flow);
        agents.push_back(&agent);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) runtime.Frame();
    flow.arrivals = 0;
    for (auto _ : state) runtime.Frame();
    std::vector<Vec2> at;
    for (auto* a : agents) at.push_back(a->nextPosition());
    flow.Report(state, at);
    engine::NavMesh::RemoveNavMeshData(instance);
}

// --- a battle-sized map: 320 × 480 with six walls making a winding road ---

std::unique_ptr<engine::GameObject> BattleMapNav(float cellSize) {
    auto nav = std::make_unique<engine::GameObject>("nav");
    nav->AddComponent<engine::NavSurface>().settings.cellSize = cellSize;
    AddArea(*nav, {0, 0}, {320, 480}, true);
    for (int w = 0; w < 6; ++w)
        AddArea(*nav, {w % 2 ? 30.0f : -30.0f, -200.0f + 70.0f * w}, {260, 10}, false);
    return nav;
}

void BuildBattleMap(benchmark::State& state) {
    auto nav = BattleMapNav(static_cast<float>(state.range(0)) / 100.0f);
    std::shared_ptr<const engine::NavMeshData> data;
    for (auto _ : state) data = engine::NavMeshData::Build(*nav, "battle");
    state.counters["layers"] = static_cast<double>(data->layerCount());
    state.counters["kB"] = static_cast<double>(data->compressedBytes()) / 1024.0;
}

// Making the built data live: what loading a baked asset would still cost.
void AddBattleMap(benchmark::State& state) {
    auto data =
        engine::NavMeshData::Build(*BattleMapNav(static_cast<float>(state.range(0)) / 100.0f), "battle");
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(engine::detail::NavMeshInstance::Create(1, data, error));
}

// Placing a unit (one 10 × 10 obstacle) and taking it away, each followed by a path query.
void CarveBattleMap(benchmark::State& state) {
    engine::Runtime runtime;
    auto instance = engine::NavMesh::AddNavMeshData(
        engine::NavMeshData::Build(*BattleMapNav(static_cast<float>(state.range(0)) / 100.0f), "battle"));
    auto& unit = engine::CreateObject("unit");
    unit.SetLocalScale({10, 10, 10});
    unit.SetPosition({0, 15, 0});
    auto& obstacle = unit.AddComponent<engine::NavMeshObstacle>();
    engine::NavMeshPath path;
    for (auto _ : state) {
        obstacle.SetEnabled(true);
        engine::NavMesh::CalculatePath({-150, -230}, {150, 230}, path);
        obstacle.SetEnabled(false);
        engine::NavMesh::CalculatePath({-150, -230}, {150, 230}, path);
    }
    state.counters["corners"] = static_cast<double>(path.corners().size());
    engine::NavMesh::RemoveNavMeshData(instance);
}

// What a placement costs the game on top: every enemy re-planned to the base at once, each
// with a path query and SetPath, as the wave controller does after a unit is placed.
void RepathAllAfterPlacement(benchmark::State& state) {
    engine::SetLogEcho(false);
    engine::Runtime runtime;
    auto instance =
        engine::NavMesh::AddNavMeshData(engine::NavMeshData::Build(*BattleMapNav(0.5f), "battle"));
    engine::Random rng(3);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto& obj = engine::CreateObject("enemy");
        obj.SetLocalScale({10, 10, 10});
        obj.SetPosition({rng.Range(-150.0f, 150.0f), rng.Range(-230.0f, 230.0f), 0});
        auto& agent = obj.AddComponent<engine::NavMeshAgent>();
        agent.SetRadius(0.1f);
        agent.SetUpdatePosition(false);
        agents.push_back(&agent);
    }
    auto& unit = engine::CreateObject("unit");
    unit.SetLocalScale({10, 10, 10});
    unit.SetPosition({0, 15, 0});
    auto& obstacle = unit.AddComponent<engine::NavMeshObstacle>();
    const Vec2 base{150, 230};
    engine::NavMeshPath path;
    long complete = 0;
    for (auto _ : state) {
        obstacle.SetEnabled(!obstacle.enabled());
        for (auto* a : agents) {
            if (!engine::NavMesh::CalculatePath(a->nextPosition(), base, path)) continue;
            a->SetPath(path);
            complete += path.status() == engine::NavMeshPathStatus::PathComplete;
        }
    }
    state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(state.iterations());
    engine::NavMesh::RemoveNavMeshData(instance);
}

BENCHMARK(BareDtCrowd)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(EngineAgents)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(6)
    ->ArgName("avoid_every")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1000);
BENCHMARK(BuildBattleMap)->Arg(25)->Arg(50)->Arg(100)->ArgName("cell_cm")->Unit(benchmark::kMillisecond);
BENCHMARK(AddBattleMap)->Arg(50)->ArgName("cell_cm")->Unit(benchmark::kMillisecond);
BENCHMARK(RepathAllAfterPlacement)->Unit(benchmark::kMillisecond);
BENCHMARK(CarveBattleMap)->Arg(25)->Arg(50)->Arg(100)->ArgName("cell_cm")->Unit(benchmark::kMillisecond);

// Prints the summary figures after Google Benchmark's own table.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double bare = times_["BareDtCrowd/iterations:1000"];
        const double full = times_["EngineAgents/avoid_every:1/iterations:1000"];
        const double amortised =
            times_["EngineAgents/avoid_every:" + std::to_string(engine::NavMesh::kDefaultAvoidanceInterval) +
                   "/iterations:1000"];
        if (bare > 0 && full > 0) {
            std::printf(
                "\n1,000 agents, one fixed step (= one frame at 50 fps, at most one a frame at 60 fps):\n");
            std::printf("  bare dtCrowd                          %6.2f ms\n", bare);
            std::printf("  engine agents, avoidance every step   %6.2f ms  (%+.1f %% against bare dtCrowd)\n",
                        full, 100.0 * (full / bare - 1.0));
            std::printf("  engine agents, avoidance every %d     %6.2f ms  (goal: at most 4 ms)\n",
                        engine::NavMesh::kDefaultAvoidanceInterval, amortised);
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
