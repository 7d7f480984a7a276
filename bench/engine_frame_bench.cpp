// Cost of one engine frame with 10,000 updating components and 10,000 pending waits.
//   build/default/bench/engine_frame_bench
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

// The increment gives each Update call a small effect to carry out, so the figure is mostly the
// engine's cost of reaching 10,000 components.
struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Never finishes: a wait that ends is followed by a new one, so the load doesn't drain away as
// frames pass.
engine::Task<void> Sleeper(engine::Random& rng) {
    while (true) co_await engine::wait_game(rng.Range(0.5f, 2.0f));
}

void BM_Frame(benchmark::State& state) {
    engine::SetLogEcho(false);
    engine::Runtime rt;
    const int components = static_cast<int>(state.range(0));
    const int waits = static_cast<int>(state.range(1));
    engine::Random rng(9);
    // Ten tickers share an object, so 10,000 components sit on 1,000 objects.
    for (int i = 0; i < components / 10; ++i) {
        auto& o = engine::CreateObject("o" + std::to_string(i));
        for (int k = 0; k < 10; ++k) o.AddComponent<Ticker>();
    }
    for (int i = 0; i < waits; ++i) Sleeper(rng).Detach();
    rt.RunFrames(2);
    for (auto _ : state) rt.Frame();
    state.counters["pending_waits"] = static_cast<double>(rt.scheduler().PendingWaitCount());
}

// The second and third runs drop one load each, to tell their costs apart.
BENCHMARK(BM_Frame)->Args({10000, 10000})->Args({10000, 0})->Args({0, 10000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
