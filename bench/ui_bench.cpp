// Per-frame cost of drawing off-screen at the game's 540 × 960:
// - an unchanged screen: a canvas of 300 labels and 300 images over 1,000 world sprites.
//   Unchanged labels must cost no rasterisation: the "rasters/frame" counter shows it.
// - the battle at its hardest wave, built through the game's own code (HardestWave.h): the
//   map, 100 towers, 1,000 enemies with their bars, the projectiles in flight, the damage
//   numbers and the battle's interface, drawn by the game's renderer after each logic frame
//   (which is not timed). Beside it, from the same frames, the yardstick: the same calls to
//   SDL's renderer (every texture copy, fill and triangle list the frame made, with its
//   state) replayed bare, which is what SDL's own drawing of the frame costs. Both are given
//   in wall time and in the thread's CPU time (the figure to read when the cores are shared).
//
//   taskset -c 12 build/default/bench/ui_bench
//   build/default/bench/ui_bench --hardest-wave-shot=FILE.png
//     (one frame of it as a picture, and SDL's share of that frame by kind of call)
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "HardestWave.h"
#include "Timings.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

struct Scene {
    engine::Runtime runtime{[] {
        engine::RuntimeOptions o;
        o.headless = true;
        return o;
    }()};
    engine::render::Presentation presentation{runtime, {}};

    Scene() {
        engine::SetLogEcho(false);
        engine::Random rnd(42);
        // The world: a camera and 1,000 sprites spread over its view.
        engine::GameObject& cam = engine::CreateObject("cam");
        cam.SetTag("MainCamera");
        cam.SetLocalPosition({0, 0, -10});
        cam.AddComponent<engine::render::Camera>().SetOrthographicSize(10);
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject& o = engine::CreateObject("s" + std::to_string(i));
            o.SetLocalPosition({rnd.Range(-5.5f, 5.5f), rnd.Range(-9.5f, 9.5f), 0});
            o.SetLocalScale({0.6f, 0.6f, 1});
            auto& sr = o.AddComponent<engine::render::SpriteRenderer>();
            sr.SetSprite("new/icon/unit/" + std::to_string(i % 40));
            sr.SetSortingOrder(i % 7);
        }
        // The canvas: 300 images and 300 labels in a grid, at the game's reference resolution.
        engine::GameObject& canvas = engine::CreateObject("canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        auto& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
        scaler.SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        scaler.SetMatchWidthOrHeight(0.5f);
        for (int i = 0; i < 300; ++i) {
            float x = -480 + static_cast<float>(i % 10) * 106, y = 900 - static_cast<float>(i / 10) * 60;
            engine::GameObject& img = engine::CreateObject("img" + std::to_string(i), &canvas);
            auto& irt = img.AddComponent<engine::ui::RectTransform>();
            irt.SetSizeDelta({100, 52});
            irt.SetAnchoredPosition({x, y});
            auto& image = img.AddComponent<engine::ui::Image>();
            image.SetSprite(i % 2 ? "ui/button" : "new/icon/resource/gem");
            image.SetType(i % 2 ? engine::ui::Image::Type::Sliced : engine::ui::Image::Type::Simple);
            engine::GameObject& lab = engine::CreateObject("label" + std::to_string(i), &canvas);
            auto& lrt = lab.AddComponent<engine::ui::RectTransform>();
            lrt.SetSizeDelta({100, 52});
            lrt.SetAnchoredPosition({x, y});
            auto& t = lab.AddComponent<engine::ui::Text>();
            t.SetText(std::to_string(i * 37) + " <color=#FFB324>x" + std::to_string(i % 9) + "</color>");
            t.SetFontSize(26);
            t.SetAlignment(engine::render::TextAnchor::MiddleCenter);
        }
        runtime.RunFrames(2);
        presentation.renderer().DrawFrame();  // the first frame rasterises every label once
    }
};

// The battle held at its hardest wave, after ten seconds of it (the projectiles and the
// damage numbers fill the air).
struct Battle {
    bench::GameSession session;
    bench::HardestWave wave{session, {}};

    Battle() {
        for (int i = 0; i < 600; ++i) wave.Frame();
    }
};

// One game runs at a time (one renderer, one runtime): each benchmark takes the scene it needs
// and the other one goes.
std::unique_ptr<Scene> gScene;
std::unique_ptr<Battle> gBattle;

Scene& TheScene() {
    gBattle.reset();
    if (!gScene) gScene = std::make_unique<Scene>();
    return *gScene;
}

Battle& TheBattle() {
    gScene.reset();
    if (!gBattle) gBattle = std::make_unique<Battle>();
    return *gBattle;
}

// The CPU time this thread has used, in microseconds: on a machine whose cores are shared,
// what a draw costs without the time other processes held the core.
double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void Report(benchmark::State& state, uint64_t rasters, uint64_t textures, size_t world) {
    state.counters["rasters/frame"] =
        benchmark::Counter(static_cast<double>(engine::render::TextLayout::Rasterisations() - rasters),
                           benchmark::Counter::kAvgIterations);
    state.counters["textures/frame"] =
        benchmark::Counter(static_cast<double>(engine::render::Bitmap::TexturesMade() - textures),
                           benchmark::Counter::kAvgIterations);
    state.counters["world drawn"] = static_cast<double>(world);
}

void BM_DrawUnchangedFrame(benchmark::State& state) {
    Scene& s = TheScene();
    auto& r = s.presentation.renderer();
    uint64_t rasters = engine::render::TextLayout::Rasterisations();
    uint64_t textures = engine::render::Bitmap::TexturesMade();
    for (auto _ : state) r.DrawFrame();
    Report(state, rasters, textures, r.lastWorldCount());
}
BENCHMARK(BM_DrawUnchangedFrame)->Unit(benchmark::kMillisecond);

// A whole frame of the runtime (with the canvas layout pass) and its drawing.
void BM_FrameWithLayoutAndDraw(benchmark::State& state) {
    Scene& s = TheScene();
    auto& r = s.presentation.renderer();
    uint64_t rasters = engine::render::TextLayout::Rasterisations();
    uint64_t textures = engine::render::Bitmap::TexturesMade();
    for (auto _ : state) {
        s.runtime.Frame();
        r.DrawFrame();
    }
    Report(state, rasters, textures, r.lastWorldCount());
}
BENCHMARK(BM_FrameWithLayoutAndDraw)->Unit(benchmark::kMillisecond);

// A headless frame that draws nothing: what every end-to-end test frame pays for the canvas.
void BM_FrameWithLayoutOnly(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) s.runtime.Frame();
}
BENCHMARK(BM_FrameWithLayoutOnly)->Unit(benchmark::kMillisecond);

// The draw of one frame of the hardest wave; each iteration first runs one logic frame (not
// timed), so enemies walk, bars change, projectiles fly and numbers rise between the draws.
// The frame is then drawn again with the painter's calls logged, and the log replayed bare.
void BM_DrawHardestWave(benchmark::State& state) {
    Battle& b = TheBattle();
    engine::render::Renderer& r = *engine::render::Renderer::Current();
    uint64_t rasters = engine::render::TextLayout::Rasterisations();
    uint64_t textures = engine::render::Bitmap::TexturesMade();
    std::vector<double> draw, bare, drawCpu, bareCpu;
    std::vector<engine::render::Painter::Call> calls;
    double callCount = 0;
    for (auto _ : state) {
        b.wave.Frame();
        const double c0 = ThreadCpuMicros();
        auto t0 = bench::Clock::now();
        r.DrawFrame();
        SDL_RenderFlush(r.sdl());
        auto t1 = bench::Clock::now();
        const double c1 = ThreadCpuMicros();
        state.SetIterationTime(bench::Micros(t0, t1) * 1e-6);
        state.PauseTiming();
        calls.clear();
        engine::render::Painter::SetCallLog(&calls);
        r.DrawFrame();
        engine::render::Painter::SetCallLog(nullptr);
        SDL_RenderFlush(r.sdl());
        const double c2 = ThreadCpuMicros();
        auto t2 = bench::Clock::now();
        engine::render::Painter::Replay(r.sdl(), calls);
        SDL_RenderFlush(r.sdl());
        auto t3 = bench::Clock::now();
        const double c3 = ThreadCpuMicros();
        state.ResumeTiming();
        draw.push_back(bench::Micros(t0, t1));
        bare.push_back(bench::Micros(t2, t3));
        drawCpu.push_back(c1 - c0);
        bareCpu.push_back(c3 - c2);
        callCount += static_cast<double>(calls.size());
    }
    Report(state, rasters, textures, r.lastWorldCount());
    const bench::Stats d = bench::Summarise(draw), y = bench::Summarise(bare);
    state.counters["draw p50 ms"] = d.median / 1000;
    state.counters["draw p99 ms"] = d.p99 / 1000;
    state.counters["SDL bare p50 ms"] = y.median / 1000;
    state.counters["draw/bare"] = d.median / y.median;
    const bench::Stats dc = bench::Summarise(drawCpu), yc = bench::Summarise(bareCpu);
    state.counters["draw cpu p50 ms"] = dc.median / 1000;
    state.counters["SDL bare cpu p50 ms"] = yc.median / 1000;
    state.counters["SDL calls"] = callCount / static_cast<double>(draw.size());
    state.counters["enemies"] = b.wave.enemies();
    state.counters["towers"] = b.wave.towers();
    state.counters["projectiles"] = b.wave.projectiles();
}
BENCHMARK(BM_DrawHardestWave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

// The calls to SDL of one frame of the hardest wave by kind (copies one to one or scaled,
// with colour or alpha changed, clipped; fills; triangle lists), with the pixels they cover
// and the time SDL takes for each kind bare: where SDL's own share of the frame goes.
void PrintCallsByKind() {
    using Call = engine::render::Painter::Call;
    engine::render::Renderer& r = *engine::render::Renderer::Current();
    std::vector<Call> calls;
    engine::render::Painter::SetCallLog(&calls);
    r.DrawFrame();
    engine::render::Painter::SetCallLog(nullptr);
    auto kind = [](const Call& c) {
        std::string k = c.kind == Call::Kind::Fill       ? "fill"
                        : c.kind == Call::Kind::Geometry ? "triangles"
                                                         : "copy";
        if (c.kind == Call::Kind::Copy) {
            const bool scaled = std::abs(c.w - static_cast<float>(c.srcW)) > 0.5f ||
                                std::abs(c.h - static_cast<float>(c.srcH)) > 0.5f;
            k += scaled ? " scaled" : " 1:1";
            if (c.r != 255 || c.g != 255 || c.b != 255) k += " colour";
            if (c.a != 255) k += " alpha";
            if (c.w * c.h > 1e6f) k += " huge";
        }
        if (c.blendMode == SDL_BLENDMODE_ADD) k += " add";
        if (c.blendMode == SDL_BLENDMODE_NONE) k += " opaque";
        return k;
    };
    auto covered = [&](const Call& c) {
        if (c.kind == Call::Kind::Geometry) return 0.0f;
        const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
        return std::max(0.0f, std::min(c.x + c.w, w) - std::max(c.x, 0.0f)) *
               std::max(0.0f, std::min(c.y + c.h, h) - std::max(c.y, 0.0f));
    };
    std::map<std::string, std::vector<Call>> byKind;
    std::map<std::string, double> pixels;
    for (const Call& c : calls) {
        byKind[kind(c)].push_back(c);
        pixels[kind(c)] += covered(c);
    }
    auto bare = [&](const std::vector<Call>& v) {
        std::vector<double> us;
        for (int i = 0; i < 15; ++i) {
            auto t0 = bench::Clock::now();
            engine::render::Painter::Replay(r.sdl(), v);
            SDL_RenderFlush(r.sdl());
            us.push_back(bench::Micros(t0, bench::Clock::now()));
        }
        return bench::Summarise(us).median / 1000;
    };
    // The yardstick must draw the frame itself: the logged calls replayed on the target set
    // the pixels the frame set.
    if (SDL_Surface* frame = r.Capture()) {
        calls.clear();
        engine::render::Painter::SetCallLog(&calls);
        r.DrawFrame();
        engine::render::Painter::SetCallLog(nullptr);
        engine::render::Painter::Replay(r.sdl(), calls);
        SDL_RenderFlush(r.sdl());
        SDL_Surface* replayed =
            SDL_CreateRGBSurfaceWithFormat(0, r.width(), r.height(), 32, SDL_PIXELFORMAT_ARGB8888);
        long differ = -1;
        if (replayed && SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, replayed->pixels,
                                             replayed->pitch) == 0) {
            differ = 0;
            for (int y = 0; y < r.height(); ++y)
                differ += std::memcmp(static_cast<const char*>(frame->pixels) + y * frame->pitch,
                                      static_cast<const char*>(replayed->pixels) + y * replayed->pitch,
                                      static_cast<size_t>(r.width()) * 4) != 0;
        }
        std::printf("rows of the bare replay that differ from the frame: %ld of %d\n", differ, r.height());
        SDL_FreeSurface(replayed);
        SDL_FreeSurface(frame);
    }
    std::printf("%-28s %7s %10s %9s\n", "SDL calls of one frame", "calls", "pixels", "bare ms");
    std::printf("%-28s %7zu %10s %9.2f\n", "all", calls.size(), "", bare(calls));
    for (const auto& [k, v] : byKind)
        std::printf("%-28s %7zu %10.0f %9.2f\n", k.c_str(), v.size(), pixels[k], bare(v));
}

// Writes one frame of the hardest wave as a PNG (to compare the picture before and after a
// change of the drawing), and where SDL's share of the frame goes.
int Shot(const char* file) {
    Battle& b = TheBattle();
    for (int i = 0; i < 6; ++i) b.wave.Frame();
    std::string error;
    if (!engine::render::Renderer::Current()->SaveScreenshot(file, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("enemies %d, towers %d, projectiles %d: %s\n", b.wave.enemies(), b.wave.towers(),
                b.wave.projectiles(), file);
    PrintCallsByKind();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kShot = "--hardest-wave-shot=";
    for (int i = 1; i < argc; ++i)
        if (!std::strncmp(argv[i], kShot, std::strlen(kShot))) {
            int rc = Shot(argv[i] + std::strlen(kShot));
            gBattle.reset();
            return rc;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    gScene.reset();
    gBattle.reset();
    benchmark::Shutdown();
    return 0;
}
