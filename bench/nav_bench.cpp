// Navigation figures: a thousand agents walking a 128 × 128 lane map through the engine's
// agents and through a bare dtCrowd loop on the same mesh; building, adding and carving a
// battle-sized map. Run it on one core:
//   taskset -c 2 build/default/bench/nav_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BareParts.h"
#include "Timings.h"
#include "battle/Enemies.h"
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
    bench::BareCrowd crowd(inst->mesh(), kAgents);
    engine::Random rng(7);
    auto add = [&](Vec2 at) { crowd.Add(at, rng.Range(3.0f, 7.0f), kEnd); };
    for (int i = 0; i < kAgents; ++i) add(RandomRoadPoint(rng));
    Flow flow;
    auto step = [&] {
        crowd.Update(kStep);
        for (int i = 0; i < kAgents; ++i) {
            if (!crowd.active(i) || Vec2::Distance(crowd.position(i), kEnd) > 5) continue;
            crowd.Remove(i);
            add(RandomStart(rng));
            ++flow.arrivals;
        }
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    flow.arrivals = 0;
    for (auto _ : state) step();
    std::vector<Vec2> at;
    for (int i = 0; i < kAgents; ++i) at.push_back(crowd.position(i));
    flow.Report(state, at);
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

// A battle-sized map with a thousand enemies standing on it and one unit whose obstacle a
// placement switches.
struct PlacementScene {
    engine::Runtime runtime;
    engine::NavMeshDataInstance instance;
    std::vector<engine::NavMeshAgent*> agents;
    engine::NavMeshObstacle* obstacle = nullptr;
    const Vec2 base{150, 230};

    PlacementScene() {
        engine::SetLogEcho(false);
        instance = engine::NavMesh::AddNavMeshData(engine::NavMeshData::Build(*BattleMapNav(0.5f), "battle"));
        engine::Random rng(3);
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
        obstacle = &unit.AddComponent<engine::NavMeshObstacle>();
    }
    ~PlacementScene() { engine::NavMesh::RemoveNavMeshData(instance); }

    // One enemy re-planned to the base with a path query and SetPath, as Enemy.Set_path does.
    bool Repath(engine::NavMeshAgent& a, engine::NavMeshPath& path) {
        if (!engine::NavMesh::CalculatePath(a.nextPosition(), base, path)) return false;
        a.SetPath(path);
        return path.status() == engine::NavMeshPathStatus::PathComplete;
    }
};

// What a placement would cost if every enemy were re-planned to the base in the frame of the
// placement, each with a path query and SetPath.
void RepathAllAfterPlacement(benchmark::State& state) {
    PlacementScene scene;
    engine::NavMeshPath path;
    long complete = 0;
    for (auto _ : state) {
        scene.obstacle->SetEnabled(!scene.obstacle->enabled());
        for (auto* a : scene.agents) complete += scene.Repath(*a, path);
    }
    state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(state.iterations());
}

// The same placements with the re-planning spread as the wave controller spreads it: one
// iteration is one frame, which plans the next Enemies::kRepathsPerFrame enemies; the frame
// of a placement carves the obstacle and plans the first of them. The figures are the worst
// single frame and the frames one placement's re-planning takes.
void RepathSpreadAfterPlacement(benchmark::State& state) {
    PlacementScene scene;
    engine::NavMeshPath path;
    size_t next = scene.agents.size();
    long placements = 0;
    std::vector<double> frames, carving, others;
    for (auto _ : state) {
        const auto t0 = bench::Clock::now();
        const bool placing = next >= scene.agents.size();
        if (placing) {
            scene.obstacle->SetEnabled(!scene.obstacle->enabled());
            next = 0;
            ++placements;
        }
        for (int n = 0; n < qm::Enemies::kRepathsPerFrame && next < scene.agents.size(); ++n, ++next)
            scene.Repath(*scene.agents[next], path);
        const double ms = bench::Micros(t0, bench::Clock::now()) / 1000;
        frames.push_back(ms);
        (placing ? carving : others).push_back(ms);
    }
    const bench::Stats st = bench::Summarise(frames);
    state.counters["worst_frame_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["p99_frame_ms"] = st.p99;
    // The placement's own frame (carving and the first plans) apart from the frames after it,
    // so that one frame the scheduler took the core from shows as an outlier of its group.
    state.counters["placing_median_ms"] = bench::Summarise(carving).median;
    state.counters["placing_worst_ms"] = *std::max_element(carving.begin(), carving.end());
    state.counters["others_median_ms"] = bench::Summarise(others).median;
    state.counters["others_p99_ms"] = bench::Summarise(others).p99;
    state.counters["frames_each"] =
        static_cast<double>(state.iterations()) / static_cast<double>(std::max(1L, placements));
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
BENCHMARK(RepathSpreadAfterPlacement)->Unit(benchmark::kMillisecond)->Iterations(3200);
BENCHMARK(CarveBattleMap)->Arg(25)->Arg(50)->Arg(100)->ArgName("cell_cm")->Unit(benchmark::kMillisecond);

// Prints the summary figures after Google Benchmark's own table.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
            for (const auto& [name, counter] : r.counters)
                counters_[r.benchmark_name() + "/" + name] = counter.value;
        }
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
        const double all = times_["RepathAllAfterPlacement"];
        const std::string spread = "RepathSpreadAfterPlacement/iterations:3200/";
        if (all > 0 && counters_.count(spread + "worst_frame_ms")) {
            std::printf("\n1,000 enemies re-planned after one placement:\n");
            std::printf("  all in the placement's frame          %6.2f ms\n", all);
            std::printf(
                "  %d a frame, over %.0f frames: worst single frame %.2f ms, p99 %.2f ms  (goal: at most 4 "
                "ms)\n",
                qm::Enemies::kRepathsPerFrame, counters_[spread + "frames_each"],
                counters_[spread + "worst_frame_ms"], counters_[spread + "p99_frame_ms"]);
            std::printf(
                "    the placement's own frame: median %.2f ms, worst %.2f ms; the frames after it: median "
                "%.2f ms, p99 %.2f ms\n",
                counters_[spread + "placing_median_ms"], counters_[spread + "placing_worst_ms"],
                counters_[spread + "others_median_ms"], counters_[spread + "others_p99_ms"]);
        }
    }

  private:
    std::map<std::string, double> times_;
    std::map<std::string, double> counters_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
